# The numpy and scipy counterparts of trelm_special.do: logistic draws,
# the FFT, a Toeplitz solve, a convolution and a banded product.
import time
import numpy as np
import scipy.linalg
import scipy.sparse

def timed(name, f):
    t = time.perf_counter()
    f()
    print(f"{name:24s} {time.perf_counter() - t:8.4f} s")

rng = np.random.default_rng(1)
timed("logistic 1e7", lambda: rng.logistic(size=10_000_000))
n = 2**20
h = (np.arange(1, n + 1) / n).astype(complex)
timed("fft 2^20", lambda: np.fft.fft(h))
m = 5000
r = 0.7 ** np.arange(m)
y = (np.arange(1, m + 1) / m) ** 2
timed("solve_toeplitz 5000", lambda: scipy.linalg.solve_toeplitz(r, y))
f = 20000
x = np.arange(1, f + 1) / f
c = np.ones(f)
for i in range(1, f):
    c[i] = c[i - 1] * (i - 1 - 0.3) / i
timed("convolve 20000", lambda: np.convolve(c, x)[:f])
N = 1_000_000
data = np.vstack([np.arange(1, N + 1) / (N * k) for k in range(1, 6)])
D = scipy.sparse.dia_matrix((data, [2, 1, 0, -1, -2]), shape=(N, N))
X = np.ones((N, 10)) / 3
timed("dia product 1e6 x 10", lambda: D @ X)
