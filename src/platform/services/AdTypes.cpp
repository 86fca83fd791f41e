/*
 * Turns a video result into a lowercase word; a value outside the enum also reads as "failed".
 */
#include "platform/services/AdTypes.h"

namespace services {

std::string_view ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "failed";
}

}  // namespace services
