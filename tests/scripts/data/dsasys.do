_dsasys query
_dsasys query ta
_dsasys query bogus
_dsasys niceness 11
_dsasys niceness 10
_dsasys query tune
_dsasys history detail
_dsasys history clear
_dsasys history detail
_dsasys S 0
_dsasys S
_dsasys S x
_dsasys width 0
_dsasys width 99999999
_dsasys width 8000
_dsasys query data
_dsasys Kmax 300
* limits beyond what the store can hold are refused, not wrapped
_dsasys Kmax 2021474836470
_dsasys Kmax 119
_dsasys Kmax 32768
_dsasys memory_max -1
_dsasys memory_max .
_dsasys memory_max 1e30
_dsasys restart -5
_dsasys Nmax 0
_dsasys Nmax 5000
_dsasys query tune
_dsasys memory_max 2097152
_dsasys memory_max 4194304
_dsasys query tune
_dsasys probe
_dsasys memory_max 0
_dsasys S 3
_dsasys query data
_dsasys downsize
_dsasys query data
_dsasys history
_dsasys restart 1000
_dsasys restart 4194304
_dsasys query data
_dsasys fsa
_dsasys
