#pragma once

// Registers every value transformer of the application's views under its class name
// ("QKNonNilStringTransformer", ...), where bindings find them. Idempotent.
class QKApplicationValueTransformers
{
public:
    static void registerAll();
};
