#pragma once

// The fixed-pipeline OpenGL and GLU declarations that the renderer's sources use; no header of the renderer's
// interface includes them.
#include <GL/gl.h>
#include <GL/glu.h>
