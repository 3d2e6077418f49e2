// A test extension library, built in three forms: PLUGIN_INIT_RESULT 1 (initXP marks its slot
// and accepts), 0 (initXP marks its slot and refuses), and without PLUGIN_INIT_RESULT (no
// initXP at all).

// A slot that nothing in the system uses.
constexpr unsigned int PLUGIN_SLOT = 4000;

extern "C" int TestPluginPresent()
{
    return 1;
}

#ifdef PLUGIN_INIT_RESULT
extern "C" bool initXP(void** table)
{
    table[PLUGIN_SLOT] = reinterpret_cast<void*>(&TestPluginPresent);
    return PLUGIN_INIT_RESULT != 0;
}
#endif
