/*
 * One flag for the whole process latches the first failure until ForgetDisplayFailure clears it.
 */
#include "display_failure.h"

namespace {

bool failed = false;

}  // namespace

bool FirstDisplayFailure() {
    const bool first = !failed;
    failed = true;
    return first;
}

void ForgetDisplayFailure() {
    failed = false;
}
