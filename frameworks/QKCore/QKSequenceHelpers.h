#pragma once

#include <QHash>
#include <QSet>

#include <algorithm>
#include <concepts>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

// Helpers over sequences (QList, std::vector, QSet, ...). A key is anything std::invoke
// accepts: a lambda, a function, or a pointer to a member (`&QKJourney::mileageBefore`).

namespace QKSequenceHelpersDetail {

template <typename T>
concept Hashable = requires(const T &value)
{
    {
        qHash(value)
        } -> std::convertible_to<size_t>;
};

template <typename Sequence>
using Element = std::remove_cvref_t<decltype(*std::begin(std::declval<const Sequence &>()))>;

template <typename Sequence, typename Key>
using KeyValue = std::remove_cvref_t<std::invoke_result_t<Key &, const Element<Sequence> &>>;

} // namespace QKSequenceHelpersDetail

// The list without repeated values, each kept at its first occurrence.
template <typename List> List distinct(const List &list)
{
    using T = QKSequenceHelpersDetail::Element<List>;
    List result;
    if constexpr (QKSequenceHelpersDetail::Hashable<T>) {
        QSet<T> seen;
        for (const auto &value : list) {
            if (!seen.contains(value)) {
                seen.insert(value);
                result.push_back(value);
            }
        }
    } else {
        // Types without a hash (fonts on some Qt versions, ...) compare pairwise.
        for (const auto &value : list)
            if (std::find(result.begin(), result.end(), value) == result.end())
                result.push_back(value);
    }
    return result;
}

// The sum of `key` over the sequence, starting from a value-initialised total (0, an empty
// QKDecimal, ...); operator+ adds, so decimals follow their default behaviour.
template <typename Sequence, typename Key>
auto sum(const Sequence &sequence, Key key) -> QKSequenceHelpersDetail::KeyValue<Sequence, Key>
{
    QKSequenceHelpersDetail::KeyValue<Sequence, Key> total {};
    for (const auto &element : sequence)
        total = total + std::invoke(key, element);
    return total;
}

template <typename Sequence> auto sum(const Sequence &sequence) -> QKSequenceHelpersDetail::Element<Sequence>
{
    QKSequenceHelpersDetail::Element<Sequence> total {};
    for (const auto &element : sequence)
        total = total + element;
    return total;
}

// The element with the greatest `key`, the first of them on a tie; none for an empty sequence.
template <typename Sequence, typename Key>
auto findMax(const Sequence &sequence, Key key) -> std::optional<QKSequenceHelpersDetail::Element<Sequence>>
{
    std::optional<QKSequenceHelpersDetail::Element<Sequence>> best;
    std::optional<QKSequenceHelpersDetail::KeyValue<Sequence, Key>> bestKey;
    for (const auto &element : sequence) {
        auto value = std::invoke(key, element);
        if (!bestKey || *bestKey < value) {
            bestKey = std::move(value);
            best = element;
        }
    }
    return best;
}

// The greatest value of `key` over the sequence; none for an empty sequence.
template <typename Sequence, typename Key>
auto findMaxValue(const Sequence &sequence, Key key) -> std::optional<QKSequenceHelpersDetail::KeyValue<Sequence, Key>>
{
    std::optional<QKSequenceHelpersDetail::KeyValue<Sequence, Key>> best;
    for (const auto &element : sequence) {
        auto value = std::invoke(key, element);
        if (!best || *best < value)
            best = std::move(value);
    }
    return best;
}
