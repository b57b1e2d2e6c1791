#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Work handed to the main thread, where the interface and every account context live.
class QKDispatch
{
public:
    static bool isMainThread();

    // Runs `work` on the main thread and returns its result, waiting for it. On the main
    // thread it runs at once. An exception thrown by `work` is rethrown to the caller.
    // The main thread must be running its event loop (or be the caller).
    template <typename Work> static auto onMain(Work &&work) -> std::invoke_result_t<Work &>
    {
        using Result = std::invoke_result_t<Work &>;
        if constexpr (std::is_void_v<Result>) {
            runOnMainAndWait(std::function<void()>(std::forward<Work>(work)));
        } else {
            std::optional<Result> result;
            runOnMainAndWait([&result, &work] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // Queues `work` to the main thread and returns at once (also when called on it).
    static void onMainAsync(std::function<void()> work);

private:
    static void runOnMainAndWait(const std::function<void()> &work);
};
