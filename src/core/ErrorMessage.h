// The text that the error box shows for an error's message.
#pragma once

#include <string>

namespace sovrell {

// The message with a "." appended when it is not empty and its last byte has
// a higher code than "." (so "ends with a letter" gets one, "ends with ." or
// "!" does not).
std::string WithClosingPeriod(std::string message);

} // namespace sovrell
