* memory posts the dataset's figures in hidden r() results (the table's other figures depend on the session)
quietly memory
display r(data_data_u) " " r(data_strl_u) " " r(data_etc_u) " " r(N_cur)
set obs 10
generate double x = 1
generate strL s = "hello"
generate byte b = 2
quietly memory
display r(data_data_u) " " r(data_strl_u) " " r(data_strl_a) " " r(data_etc_u)
* under version 11 the results of older releases come too, also as numbered results
version 11: quietly memory
display r(N_cur) " " r(N_curmax) " " r(k_cur) " " r(M_data) " " r(size_ptr) " " r(k) " " r(width)
display _result(1) " " _result(2) " " _result(4) " " _result(5) " " _result(6) " " _result(7)
quietly memory
display r(N_cur) " " r(data_data_u)
* neither command takes arguments
memory x
memory, detail
about more
