#pragma once

#include <QObject>

#include <functional>

// A test on an object, as fetches, searches and array-controller filters take it.
using QKPredicate = std::function<bool(const QObject *)>;
