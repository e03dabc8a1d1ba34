# X.T @ X of a 10^6 x 20 array, and the same as a plain row loop in C
# terms (numpy's einsum without BLAS).
import time
import numpy as np

r = 1_000_000
v = np.arange(1, r * 20 + 1) / (r * 20 + 1)
for _ in range(20):
    v = 4 * v * (1 - v)
X = v.reshape(20, r).T.copy()
t = time.perf_counter(); C = X.T @ X; print(f"X.T @ X   {time.perf_counter() - t:8.3f}")
t = time.perf_counter(); C = np.einsum("ij,ik->jk", X, X, optimize=False); print(f"einsum    {time.perf_counter() - t:8.3f}")
