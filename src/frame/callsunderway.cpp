/*
 * Counts one call as ended; settled fires when the count drops to zero, and an extra end is
 * ignored.
 */
#include "frame/callsunderway.h"

void CallsUnderWay::end()
{
    if (m_count > 0 && --m_count == 0)
        emit settled();
}
