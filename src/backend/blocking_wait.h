// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace blocking_wait_detail {

// QCoro::waitFor never returns when the task throws; these hand the error over instead.
template<typename T>
QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr& failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
        co_return std::nullopt;
    }
}

inline QCoro::Task<bool> capture(QCoro::Task<> task, std::exception_ptr& failure)
{
    try {
        co_await std::move(task);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
        co_return false;
    }
}

} // namespace blocking_wait_detail

// Runs the task to its end in a nested event loop, for programs without one of their own (the
// CLI) and for tests; the task's error is thrown here.
template<typename T>
T blockingWait(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    auto result = QCoro::waitFor(blocking_wait_detail::capture(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}
