* a block runs its lines up to the closing brace
{
error 0
}
* after a failing line the rest of the block is read, not run
{
error 0
error 459
error 198
{
error 198
}
}
* nothing may follow the braces
{ error 0
{
} error 0
* a closing brace alone is no command
}
* a do-file that ends inside a block
do ../../fixtures/block_open.do
