// SPDX-License-Identifier: MIT
#pragma once

// The user's answer where a save on the way out cannot simply go ahead: save all the
// same, leave without saving, or stay in the editor.
enum class QuitChoice { Save, QuitWithoutSaving, Stay };
