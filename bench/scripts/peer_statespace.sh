#!/usr/bin/env bash
# The state-space filter built-in _ss_evalfilter_u() against statsmodels'
# Kalman filter on the same models, the same data and the same known
# initial state (a = 0, P = I), each timed inside its own program (the
# models and data are made first, outside the timing):
#   local level, T = 10^5: filter without scores vs KalmanFilter.filter()
#   m = 10, k = 3, T = 10^5: the same
#   m = 10, k = 3, T = 10^4 with the scores of 15 parameters (five diagonal
#   elements each of T, of Z and of the state covariance) vs MLEModel.score
# The data: y[t, i] = sin(0.01 t (i + 1)) + cos(0.37 t (i + 2)) / 2 for
# t = 1 .. T. The larger model: T = 0.5 I plus 0.1 on the superdiagonal,
# Z[i, j] = 1 / (1 + |3 i - j|) (0-based), state covariance 0.5 I (R = I),
# measurement covariance 0.3 I. Each script also prints both log
# likelihoods once, to show that the two compute the same thing.
# BENCH_RUNS sets the turns (default 5).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
source "$(dirname "$0")/peers.bash"
peer_packages python3-numpy python3-statsmodels
py=/usr/bin/python3

cat > "$dir/ss.py" <<'EOF'
import sys, time, warnings
import numpy as np
from statsmodels.tsa.statespace.kalman_filter import KalmanFilter
from statsmodels.tsa.statespace.mlemodel import MLEModel
warnings.simplefilter("ignore")
what, T = sys.argv[1], int(sys.argv[2])
show = len(sys.argv) > 3
m, k = (1, 1) if what == "ll" else (10, 3)
t = np.arange(1, T + 1, dtype=float)
y = np.column_stack([np.sin(0.01 * t * (i + 1)) + np.cos(0.37 * t * (i + 2)) / 2 for i in range(k)])
if what == "ll":
    Tm, Z, Q, H = np.eye(1), np.eye(1), np.eye(1), np.eye(1)
else:
    Tm = 0.5 * np.eye(m) + 0.1 * np.eye(m, k=1)
    Z = np.array([[1 / (1 + abs(3 * i - j)) for j in range(m)] for i in range(k)])
    Q, H = 0.5 * np.eye(m), 0.3 * np.eye(k)
if what == "score":
    class SS(MLEModel):
        def __init__(self, endog):
            super().__init__(endog, k_states=m)
            self.ssm["selection"] = np.eye(m)
            self.ssm["obs_cov"] = H
            self.ssm["design"] = Z.copy()
            self.ssm["transition"] = Tm.copy()
            self.ssm["state_cov"] = Q.copy()
            self.ssm.initialize_known(np.zeros(m), np.eye(m))
        def update(self, params, **kwargs):
            params = super().update(params, **kwargs)
            for j in range(5):
                self.ssm["transition", j, j] = params[j]
                self.ssm["design", j % k, j] = params[5 + j]
                self.ssm["state_cov", j, j] = params[10 + j]
    mod = SS(y)
    p = np.array([Tm[j, j] for j in range(5)] + [Z[j % k, j] for j in range(5)] + [Q[j, j] for j in range(5)])
    start = time.perf_counter()
    g = mod.score(p)
    secs = time.perf_counter() - start
    if show:
        print("statsmodels llf %.6f score[1] %.6f score[15] %.6f" % (mod.loglike(p), g[0], g[14]))
else:
    kf = KalmanFilter(k_endog=k, k_states=m, design=Z, transition=Tm, selection=np.eye(m), state_cov=Q, obs_cov=H)
    kf.initialize_known(np.zeros(m), np.eye(m))
    kf.bind(np.asfortranarray(y.T))
    start = time.perf_counter()
    r = kf.filter()
    secs = time.perf_counter() - start
    if show:
        print("statsmodels llf %.6f" % r.llf_obs.sum())
if not show:
    print(f"{secs:.6f}")
EOF

# ss_do FILE WHAT T [SHOW]: a do-file making the model records and data,
# then the filter under timer 1.
ss_do() {
  local what=$1 T=$3 mods sts
  mods=$(seq -s, -f 'm%g' 0 56 | sed 's/,/, /g')
  sts=$(seq -s, -f 's%g' 0 18 | sed 's/,/, /g')
  {
    cat <<EOF
trelm
struct ssmod {
transmorphic matrix $mods
}
struct kfst {
transmorphic matrix $sts
}
end
EOF
    cat <<'EOF'
trelm
struct ssmod scalar mkmod(real matrix Tm, real matrix Zm, real matrix Ss, real matrix Se, real matrix y, real matrix pt)
{
    struct ssmod scalar M
    real scalar m, k, a, j
    real matrix G, H
    pointer colvector ds, dp, dd
    m = rows(Tm); k = rows(Zm); a = cols(pt)
    G = Ss; _cholesky(G); H = Se; _cholesky(H)
    M.m0 = 0; M.m2 = a; M.m3 = k*ln(2*3.141592653589793); M.m4 = 0; M.m5 = rows(y)
    M.m6 = m; M.m7 = k; M.m8 = 0; M.m9 = m; M.m10 = k; M.m11 = 1
    M.m15 = J(1,10,0); M.m16 = J(1,10,2)
    M.m17 = Tm; M.m18 = J(0,0,0); M.m19 = I(m); M.m20 = Zm; M.m21 = J(0,0,0); M.m22 = I(k)
    M.m23 = Ss; M.m24 = Se; M.m25 = 0; M.m26 = H; M.m27 = G; M.m28 = Ss; M.m29 = Se
    M.m30 = pt; M.m31 = J(0,a,0); M.m33 = y; M.m35 = J(0,0,0); M.m39 = J(0,1,0); M.m40 = 0
    M.m47 = G; M.m48 = H; M.m52 = 0; M.m53 = .; M.m54 = .; M.m55 = J(a,1,0); M.m56 = -99
    ds = J(a,1,NULL); dp = J(a,1,NULL); dd = J(a,1,NULL)
    for (j=1; j<=a; j++) {
        ds[j] = &J(m,1,0); dp[j] = &J(m,m,0); dd[j] = &J(0,0,0)
    }
    M.m36 = ds; M.m37 = dp; M.m38 = dd; M.m51 = dd
    return(M)
}
struct kfst scalar mkstate(real scalar m, real scalar k)
{
    struct kfst scalar S
    S.s0 = 0; S.s1 = 0; S.s2 = 0; S.s3 = J(k,k,0); S.s4 = I(m); S.s5 = J(m,k,0)
    S.s6 = J(k+2*m,k+m,0); S.s7 = J(k+m,k+m,0); S.s8 = J(k,m,0); S.s9 = J(k,k,0)
    S.s10 = J(m,m,0); S.s11 = I(m); S.s12 = J(k,1,0); S.s13 = J(k,1,0); S.s14 = J(m,1,0)
    S.s15 = J(m,1,0); S.s16 = J(k,1,0); S.s17 = 0; S.s18 = -99
    return(S)
}
end
EOF
    echo "trelm: T = $T"
    if [ "$what" = ll ]; then
      echo 'trelm: m = 1; k = 1; Tm = (1); Zm = (1); Q = (1); H = (1); pt = (1\1\1)'
    else
      echo 'trelm: m = 10; k = 3; Tm = .5*I(m); for (i=1; i<m; i++) Tm[i,i+1] = .1; Q = .5*I(m); H = .3*I(k)'
      echo 'trelm: Zm = J(k,m,0); for (i=1; i<=k; i++) for (j=1; j<=m; j++) Zm[i,j] = 1/(1+abs(3*(i-1)-(j-1)))'
      echo 'trelm: pt = (J(1,5,1), J(1,5,4), J(1,5,7) \ (1..5), mod(0..4, 3) :+ 1, (1..5) \ (1..5), (1..5), (1..5))'
    fi
    echo 'trelm: t = (1::T); y = J(T,k,0); for (i=1; i<=k; i++) y[.,i] = sin(.01*t*i) + cos(.37*t*(i+1))/2'
    echo 'trelm: M = mkmod(Tm, Zm, Q, H, y, pt); S = mkstate(m, k); ll = J(T,1,0); sc = J(T,cols(pt),0)'
    echo 'timer clear 1'
    echo 'timer on 1'
    if [ "$what" = score ]; then
      echo 'trelm: rc = _ss_evalfilter_u(M, S, 1, ll, sc)'
    else
      echo 'trelm: rc = _ss_evalfilter_u(M, S, 0, ll)'
    fi
    echo 'timer off 1'
    if [ -n "${4:-}" ] && [ "$what" = score ]; then
      echo 'trelm: printf("orvel llf %f score[1] %f score[15] %f\n", sum(ll), sum(sc[.,1]), sum(sc[.,cols(sc)]))'
    elif [ -n "${4:-}" ]; then
      echo 'trelm: printf("orvel llf %f\n", sum(ll))'
    fi
    echo 'timer list 1'
  } > "$dir/$2"
}

n5=100000
n4=10000
ss_do ll ll.do $n5
ss_do big big.do $n5
ss_do score score.do $n4
ss_do score score_show.do $n4 show
ss_do big big_show.do $n5 show
(cd "$dir" && printf 'do big_show.do\n' | HOME="$dir" "$orvel" -q | grep '^orvel llf')
(cd "$dir" && "$py" ss.py big $n5 show)
(cd "$dir" && printf 'do score_show.do\n' | HOME="$dir" "$orvel" -q | grep '^orvel llf')
(cd "$dir" && "$py" ss.py score $n4 show)

peer_compare "peer_statespace: filter, local level, T = $n5, vs KalmanFilter.filter() (the goal: <= 1)" ll.do "$py" ss.py ll $n5
peer_compare "peer_statespace: filter, m = 10, k = 3, T = $n5, vs KalmanFilter.filter() (the goal: <= 1)" big.do "$py" ss.py big $n5
peer_compare "peer_statespace: scores of 15 parameters, m = 10, k = 3, T = $n4, vs MLEModel.score (the goal: <= 1)" score.do "$py" ss.py score $n4
