* constructors run from the root class down when an instance is made
trelm
class A {
void new()
}
void A::new()
{
"A new"
}
class B extends A {
void new()
}
void B::new()
{
"B new"
}
b = B()
end
* a class needs a body and a known parent
trelm
class Cz extends Nowhere {
}
end
