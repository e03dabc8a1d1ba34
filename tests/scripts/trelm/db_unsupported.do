* The economic-database built-ins compile but every call answers 3022
trelm
_check_for_haver_dll()
_haver_open_db("x")
_haver_close_db()
_haver_get_info(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20)
_haver_get_next_var(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20)
_haver_get_info_fast(1,2,3,4,5,6)
_haver_get_next_var_fast(1,2,3,4,5,6,7)
_haver_set_aggregation(.)
_haver_load_data(1,2,3,4,5,6,7,8,9)
end
* A wrong count is the compiler's error, as for any built-in
trelm
_haver_open_db()
end
