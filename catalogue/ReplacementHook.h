#pragma once

namespace vialwright {

// Where the tests of kills and races take hold of a save: every replacement of a file by a
// save or an import passes here just before and just after it. VIALWRIGHT_TEST_REPLACEMENT
// set to "kill-before:N" or "kill-after:N" ends the process at once (as SIGKILL would, with
// nothing cleaned up) at the Nth replacement of the run; "wait:FOLDER" makes every
// replacement N wait, before it, until FOLDER/go-N exists, after making FOLDER/ready-N. Unset,
// it costs one look at a flag.
enum class ReplacementMoment
{
    Before,
    After,
};

void AtReplacement(ReplacementMoment moment);

} // namespace vialwright
