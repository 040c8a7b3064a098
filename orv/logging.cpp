#include "logging.h"

namespace OrvQt {

// debug lines are off by default; warnings and above would show, and the library writes none
Q_LOGGING_CATEGORY(lcOrvQt, "orv.qt", QtInfoMsg)

} // namespace OrvQt
