// The owners of Windows handles: each gives its handle back once, when it
// goes or is reset, and never after it has been moved from or released.
#include "velk/win_handles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

using namespace velk::win;

bool IsGdiObject(HGDIOBJ object) { return GetObjectType(object) != 0; }
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != 0;
}

TEST(WinHandles, AKernelHandleIsClosedOnceWhenItsOwnerGoes) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(IsOpen(event));
  {
    KernelHandle owner(event);
    KernelHandle moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.Get(), event);
    EXPECT_TRUE(IsOpen(event));
  }
  EXPECT_FALSE(IsOpen(event));
  // Neither failure value of the system counts as a handle.
  EXPECT_FALSE(KernelHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(KernelHandle(nullptr));
}

TEST(WinHandles, AReleasedHandleStaysOpenAndAResetOneIsClosed) {
  HANDLE kept = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE replaced = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  {
    KernelHandle owner(kept);
    EXPECT_EQ(owner.Release(), kept);
    owner.Reset(replaced);
    EXPECT_TRUE(IsOpen(replaced));
  }
  EXPECT_TRUE(IsOpen(kept));
  EXPECT_FALSE(IsOpen(replaced));
  CloseHandle(kept);
}

TEST(WinHandles, AnObjectIsDeletedWhenAnExceptionLeavesItsBlock) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_TRUE(IsGdiObject(brush));
  try {
    const GdiObject<HBRUSH> owner(brush);
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(IsGdiObject(brush));
}

TEST(WinHandles, ASelectionIsUndoneBeforeTheBitmapAndContextGo) {
  HBITMAP bitmapSeen = nullptr;
  HDC memorySeen = nullptr;
  HGDIOBJ original = nullptr;
  {
    const WindowDC screen(nullptr);
    ASSERT_TRUE(screen);
    const OwnedDC memory = MemoryDC(screen.Get());
    ASSERT_TRUE(memory);
    memorySeen = memory.Get();
    original = GetCurrentObject(memory.Get(), OBJ_BITMAP);
    const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), 8, 8));
    bitmapSeen = bitmap.Get();
    {
      const SelectedObject selected(memory.Get(), bitmap.Get());
      EXPECT_EQ(selected.Previous(), original);
      EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), bitmap.Get());
    }
    EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_BITMAP), original);
    // A bitmap no longer selected can be deleted: its owner's going does it.
  }
  EXPECT_FALSE(IsGdiObject(bitmapSeen));
  EXPECT_FALSE(IsGdiObject(memorySeen));
}

TEST(WinHandles, NothingIsSelectedIntoAMissingContext) {
  const SelectedObject none(nullptr, GetStockObject(BLACK_PEN));
  EXPECT_EQ(none.Previous(), nullptr);
}

}  // namespace
