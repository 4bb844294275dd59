#ifndef CORVANTIA_STITCHES_WIREFRAME_OUTPUTNODE_H
#define CORVANTIA_STITCHES_WIREFRAME_OUTPUTNODE_H

/* One node of the point lists that the stitch generator and the object interpreter hand back: a position in
   0.1 mm, a kind that says what the node is, and the next node. Lists are built node by node with the C++ global
   new operator behind a tail pointer; whoever receives a list deletes every node. Readable by a C compiler. */

#include <stdint.h>

#ifdef __cplusplus
namespace corvantia {
extern "C" {
#endif

typedef struct OIOutputStruct {
    double x;
    double y;
    int32_t kind;
    struct OIOutputStruct* next;
} OIOutputStruct;

#ifdef __cplusplus
} /* extern "C" */

/// Allocates a node with a null `next`, links it behind `tail` (when there is one) and answers it.
inline OIOutputStruct* AppendOutputNode(OIOutputStruct* tail, double x, double y, int kind)
{
    OIOutputStruct* node = new OIOutputStruct{x, y, kind, nullptr};
    if (tail)
        tail->next = node;
    return node;
}

/// Deletes every node of a list from `head` on.
inline void FreeOutputList(OIOutputStruct* head)
{
    while (head) {
        OIOutputStruct* next = head->next;
        delete head;
        head = next;
    }
}

} // namespace corvantia
#endif

#endif
