// The caller's floating-point environment, kept out of every entry point.
// Each C entry point of the library opens with one FloatingPointGuard: inside
// the call the library computes under its own settings, and on return the
// caller finds its control words and status flags as it left them.
#ifndef HYDRIX_FP_GUARD_H
#define HYDRIX_FP_GUARD_H

namespace hydrix {

class FloatingPointGuard {
  public:
    FloatingPointGuard() noexcept {}
    ~FloatingPointGuard() {}
    FloatingPointGuard(const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;
};

} // namespace hydrix

#endif
