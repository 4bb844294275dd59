/*
 * Builds the interpreter's point lists node by node and frees them again.
 */
#include "interpreter/interface/OIOutput.h"

namespace corvantia::interpreter {

OIOutputStruct* AppendOutputNode(OIOutputStruct* tail, double x, double y, int kind)
{
    auto* node = new OIOutputStruct{x, y, kind, nullptr};
    if (tail)
        tail->next = node;
    return node;
}

void FreeOutputList(OIOutputStruct* head)
{
    while (head) {
        // Read before the delete, since the node is gone afterwards.
        OIOutputStruct* next = head->next;
        delete head;
        head = next;
    }
}

} // namespace corvantia::interpreter
