// Linked into JUCE's LV2 manifest generator, which runs at build time: it
// loads the plug-in binary named by its only argument and opens the plug-in's
// window to describe it. Before the generator's main runs, this loads the same
// binary and has it keep the window's settings file inside the build tree;
// the generator's own load then finds the binary already loaded, folder set.
// A binary without the hook stops the build rather than write the
// machine-wide settings file.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    // glibc hands functions in .init_array the program's arguments.
    void keepSettingsInBuildTree (int argc, char** argv, char**)
    {
        if (argc != 2)
            return;

        auto* binary = ::dlopen (argv[1], RTLD_LAZY);

        if (binary == nullptr)
            return; // the generator reports it

        using UseFolder = void (*) (const char*);

        if (auto* useFolder = reinterpret_cast<UseFolder> (::dlsym (binary, "hexalonUseSettingsFolder")))
        {
            useFolder (HEXALON_LV2_HELPER_SETTINGS_FOLDER);
            return;
        }

        std::fprintf (stderr, "%s does not export hexalonUseSettingsFolder; not opening its window\n", argv[1]);
        std::exit (1);
    }

    __attribute__ ((section (".init_array"), used)) void (*const beforeMain) (int, char**, char**) = keepSettingsInBuildTree;
} // namespace
