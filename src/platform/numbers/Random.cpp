/*
 * Gives each thread its own generator, so draws need no lock.
 */
#include "platform/numbers/Random.h"

namespace corvantia {

Random15& ThreadRandom()
{
    thread_local Random15 generator;
    return generator;
}

} // namespace corvantia
