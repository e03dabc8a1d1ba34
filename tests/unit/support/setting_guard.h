// Sets a global for the life of a scope, or only keeps it for a test that
// changes it itself, and puts the old value back.
#pragma once

template <class T>
class setting_guard {
public:
    setting_guard(T& ref, T value) : ref_(ref), saved_(ref) { ref_ = value; }
    explicit setting_guard(T& ref) : ref_(ref), saved_(ref) {}
    ~setting_guard() { ref_ = saved_; }
    setting_guard(const setting_guard&) = delete;
    setting_guard& operator=(const setting_guard&) = delete;

private:
    T& ref_;
    T saved_;
};
