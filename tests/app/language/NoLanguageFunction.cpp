// A library without the language function.
extern "C" __attribute__((visibility("default"))) int SomethingElse()
{
    return 1;
}
