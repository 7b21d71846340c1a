// A language library for the tests; LANGUAGE_NAME is set by the build.
extern "C" __attribute__((visibility("default"))) const char* GetLanguageNameForTervix()
{
    return LANGUAGE_NAME;
}
