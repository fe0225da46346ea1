#pragma once
/* The program's own nesting of sessions of the bridge library. These two functions are no part
 * of the library's interface (bridge/trelin.h): a partner opens and closes its one session with
 * TrelIn_Init and TrelIn_Exit, each of which releases every model. The program, which may have
 * to read the slip surface in the middle of a bracket of its own (a drawing during a search),
 * opens such a reading with Telvor_TrelInOpenInner, which sets the model open now aside and
 * makes an empty one, and ends it with Telvor_TrelInCloseInner, which releases the inner model
 * and brings back the one set aside, whole. links::TrelInSession chooses between the two pairs. */
#include "bridge/trelin.h"

#ifdef __cplusplus
extern "C" {
#endif

TRELIN_API void Telvor_TrelInOpenInner(void);
TRELIN_API void Telvor_TrelInCloseInner(void);

#ifdef __cplusplus
}
#endif
