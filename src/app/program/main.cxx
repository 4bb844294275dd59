/*
 * Hands the command line to RunCorvantia and returns its exit code.
 */
#include "app/shell/Application.h"

int main(int argc, char** argv)
{
    return corvantia::RunCorvantia(argc, argv);
}
