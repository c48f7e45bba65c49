// The library's state behind the six calls, whatever a loaded music file becomes: whether the
// library is open, what stands under each handle, and which of them plays. Every call checks that
// it fits the state, so that any call in any order is harmless; results are the KBGM_ codes of
// kbgm32.h. The library that derives from it says what a slot holds and how it sounds:
//   static bool IsFree(const Item&)                       a slot that holds nothing
//   int32_t Load(const char* fileName, Item&)             KBGM_OK, or why the file cannot play
//   int32_t Start(const Item&, bool repeat, int32_t device)  KBGM_OK, or why it cannot sound
//   void Silence()                                        what plays stops at once
//   void Release()                                        the library closes
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kbgm32.h"

namespace kbgm {

template <typename Library, typename Item>
class MusicSlots {
  public:
    int32_t Open(int32_t slots, int32_t device) {
        if (open_) {
            return KBGM_ERR_STATE;
        }
        if (slots < 1 || slots > KBGM_MAX_SLOTS || device < KBGM_DEVICE_MAPPER) {
            return KBGM_ERR_ARGUMENT;
        }
        slots_.clear();
        slots_.resize(static_cast<size_t>(slots));
        device_ = device;
        playing_ = 0;
        open_ = true;
        return KBGM_OK;
    }

    int32_t LoadFile(int32_t* handle, const char* fileName) {
        if (handle == nullptr) {
            return KBGM_ERR_ARGUMENT;
        }
        *handle = 0;
        if (!open_) {
            return KBGM_ERR_STATE;
        }
        if (fileName == nullptr) {
            return KBGM_ERR_ARGUMENT;
        }
        size_t slot = 0;
        while (slot < slots_.size() && !Library::IsFree(slots_[slot])) {
            ++slot;
        }
        if (slot == slots_.size()) {
            return KBGM_ERR_FULL;
        }
        Item loaded{};
        const int32_t result = Self().Load(fileName, loaded);
        if (result != KBGM_OK) {
            return result;
        }
        slots_[slot] = std::move(loaded);
        *handle = static_cast<int32_t>(slot) + 1;
        return KBGM_OK;
    }

    int32_t Play(int32_t handle, int32_t mode) {
        if (!open_) {
            return KBGM_ERR_STATE;
        }
        const Item* item = ItemAt(handle);
        if (item == nullptr) {
            return KBGM_ERR_HANDLE;
        }
        if (mode != KBGM_PLAY_LOOP && mode != KBGM_PLAY_ONCE) {
            return KBGM_ERR_ARGUMENT;
        }
        Stop();
        const int32_t result = Self().Start(*item, mode == KBGM_PLAY_LOOP, device_);
        if (result != KBGM_OK) {
            return result;
        }
        playing_ = handle;
        return KBGM_OK;
    }

    int32_t Stop() {
        if (!open_) {
            return KBGM_ERR_STATE;
        }
        if (playing_ != 0) {
            Self().Silence();
            playing_ = 0;
        }
        return KBGM_OK;
    }

    int32_t Free(int32_t handle) {
        if (!open_) {
            return KBGM_ERR_STATE;
        }
        if (ItemAt(handle) == nullptr) {
            return KBGM_ERR_HANDLE;
        }
        if (handle == playing_) {
            Stop();
        }
        slots_[static_cast<size_t>(handle) - 1] = Item{};
        return KBGM_OK;
    }

    int32_t Close() {
        if (!open_) {
            return KBGM_ERR_STATE;
        }
        Stop();
        Self().Release();
        slots_.clear();
        open_ = false;
        return KBGM_OK;
    }

  protected:
    MusicSlots() = default;

  private:
    Library& Self() { return static_cast<Library&>(*this); }

    // What stands under `handle`, or null when the handle names nothing.
    const Item* ItemAt(int32_t handle) const {
        if (handle < 1 || static_cast<size_t>(handle) > slots_.size() ||
            Library::IsFree(slots_[static_cast<size_t>(handle) - 1])) {
            return nullptr;
        }
        return &slots_[static_cast<size_t>(handle) - 1];
    }

    bool open_ = false;
    int32_t device_ = 0;
    // Handle h is slot h - 1. Slots stay where they are while the library is open, because an
    // output may read what it plays.
    std::vector<Item> slots_;
    int32_t playing_ = 0;  // handle of what was started last, 0 when silent
};

}  // namespace kbgm
