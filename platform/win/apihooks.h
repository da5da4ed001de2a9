#pragma once

namespace Win {

// main calls this first thing. On Windows it kept the GUI library from
// creating registry keys of its own; Linux has no registry for it to write,
// so there is nothing to hook.
inline void installApiHooks() {}

} // namespace Win
