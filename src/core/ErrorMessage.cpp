/*
 * Judges the last byte as unsigned, so a non-ASCII ending gets a period too.
 */
#include "ErrorMessage.h"

namespace sovrell {

std::string WithClosingPeriod(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message.push_back('.');
    }
    return message;
}

} // namespace sovrell
