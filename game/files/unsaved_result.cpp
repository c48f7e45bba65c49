/*
 * Keeps one callback for the whole program, each installation replacing the last, and forwards
 * losses to it.
 */
#include "unsaved_result.h"

namespace {

UnsavedResultTeller installedTeller = nullptr;

}  // namespace

void SetUnsavedResultTeller(UnsavedResultTeller teller) {
    installedTeller = teller;
}

void TellUnsavedResult(const char* fileName, const char* reason) {
    if (installedTeller != nullptr) {
        installedTeller(fileName, reason);
    }
}
