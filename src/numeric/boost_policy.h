// The error policy of every Boost.Math call of the numerical library: no
// exception ever leaves a kernel; a failure comes back as a value (NaN, an
// infinity or a limit) that the caller turns into the missing value. Double
// arguments are worked in long double inside Boost: the incomplete gamma
// and beta lose up to 1e-11 in their far tails without it.
#pragma once
#include <boost/math/policies/policy.hpp>

// Promote: work in long double inside the library (the default here), or
// in double where a caller has its own accuracy argument.
template <bool Promote>
using num_boost_pol_t = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_double<Promote>>;
using num_boost_pol = num_boost_pol_t<true>;

inline num_boost_pol num_boost_policy() { return num_boost_pol(); }
