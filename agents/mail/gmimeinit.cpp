/*
 * Calls g_mime_init once per process, on the first EnsureGMime call.
 */
#include "agents/mail/gmimeinit.h"

#include <gmime/gmime.h>

namespace quenmail {

void EnsureGMime() {
    static const bool done = [] {
        g_mime_init();
        return true;
    }();
    (void)done;
}

}  // namespace quenmail
