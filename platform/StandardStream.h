#pragma once

namespace vialwright {

// The three streams every program is started with.
enum class StandardStream
{
    Input,
    Output,
    Error,
};

} // namespace vialwright
