// The platform's assignment error.
#include "foundation/assignment.h"

#include <stdexcept>
#include <string>

// Joins both class names into one message and leaves by a standard exception.
void RaiseAssignmentError(const char *SourceClass, const char *DestClass) {
  throw std::invalid_argument(std::string("Cannot assign a ") + SourceClass + " to a " + DestClass);
}
