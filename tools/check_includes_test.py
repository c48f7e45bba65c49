"""Tests of the include check: a small tree with every room, one include added at a time."""

import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_includes  # noqa: E402

# A tree with a file in every room that the rules name or refuse.
TREE = {
    "game/platform.h": '#include "kbgm32.h"\n',
    "game/text_colors.h": "",
    "game/files/name_limit.h": "",
    "game/files/rank_table.cpp": '#include "../text_colors.h"\n#include "name_limit.h"\n',
    "game/files/game_files_windows.cpp": '#include "windows_api.h"\n',
    "game/scenes/scene.h": '#include "../platform.h"\n',
    "game/sdl/main.cpp": ('#include <SDL.h>\n#include <cstdint>\n#include "platform.h"\n'
                          '#include "files/name_limit.h"\n#include "SDL_syswm.h"\n'
                          '// #include "launcher/dialog.h" is only a comment\n'),
    "kbgm32/kbgm32.h": "",
    "kbgm32/windows/kbgm32.cpp": '#include "kbgm32.h"\n#include "windows_api.h"\n',
    "windows/windows_api.h": "",
    "launcher/dialog.h": "",
    "tools/rankfiles/rank_tool.h": "",
    "tests/support/scratch_folder.h": "",
    "headless/recording_platform.h": '#include "platform.h"\n',
    "build/host/generated.h": "",
}


def quiet_main(folder):
    with contextlib.redirect_stderr(io.StringIO()), contextlib.redirect_stdout(io.StringIO()):
        return check_includes.main(["check", folder])


def make_tree(folder, extra_file=None, extra_line=None):
    for name, text in TREE.items():
        path = Path(folder) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        if name == extra_file:
            text += extra_line + "\n"
        path.write_text(text, encoding="utf-8")


class IncludeCheckTest(unittest.TestCase):
    def test_a_tree_whose_includes_run_downward_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            make_tree(folder)
            self.assertEqual(check_includes.check(folder), [])
            self.assertEqual(quiet_main(folder), 0)

    def test_one_include_the_wrong_way_fails(self):
        cases = [  # (including file, include line, the file it reaches)
            ("game/sdl/main.cpp", '#include "launcher/dialog.h"', "launcher/dialog.h"),
            ("game/sdl/main.cpp", '#include "dialog.h"', "launcher/dialog.h"),
            ("game/sdl/main.cpp", '#include "../../launcher/dialog.h"', "launcher/dialog.h"),
            ("game/sdl/main.cpp", "#include <launcher/dialog.h>", "launcher/dialog.h"),
            ("game/sdl/main.cpp", '#include "rank_tool.h"', "tools/rankfiles/rank_tool.h"),
            ("game/shell/main.cpp", '  #  include "scratch_folder.h"',
             "tests/support/scratch_folder.h"),
            ("game/scenes/scene.cpp", '#include "headless/recording_platform.h"',
             "headless/recording_platform.h"),
            ("kbgm32/windows/kbgm32.cpp", '#include "platform.h"', "game/platform.h"),
            ("kbgm32/kbgm32.cpp", '#include "../game/text_colors.h"', "game/text_colors.h"),
            ("game/files/rank_table.cpp", '#include "../scenes/scene.h"', "game/scenes/scene.h"),
            ("game/files/rank_table.cpp", '#include "scenes/scene.h"', "game/scenes/scene.h"),
            ("game/playfield/settling.h", '#include "sdl/main.cpp"', "game/sdl/main.cpp"),
        ]
        for source, line, reached in cases:
            with self.subTest(source=source, line=line), tempfile.TemporaryDirectory() as folder:
                make_tree(folder, source, line)
                if source not in TREE:
                    (Path(folder) / source).parent.mkdir(parents=True, exist_ok=True)
                    (Path(folder) / source).write_text(line + "\n", encoding="utf-8")
                problems = check_includes.check(folder)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(f"{source}:", problems[0])
                self.assertIn(f"from {reached};", problems[0])
                self.assertEqual(quiet_main(folder), 1)

    def test_the_build_folders_are_no_room_of_the_tree(self):
        with tempfile.TemporaryDirectory() as folder:
            make_tree(folder, "game/sdl/main.cpp", '#include "generated.h"')
            self.assertEqual(check_includes.check(folder), [])


if __name__ == "__main__":
    unittest.main()
