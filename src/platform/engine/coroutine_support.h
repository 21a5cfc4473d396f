// The coroutine library under one name on both toolchains: the desktop's <coroutine>, or the
// <experimental/coroutine> of the older libc++ the browser build uses.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace mb::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace mb::co
#else
#include <experimental/coroutine>
namespace mb::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace mb::co
#endif
