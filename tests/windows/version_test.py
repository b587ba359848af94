#!/usr/bin/env python3
"""The Windows version: one more commit, one more build number; the same
commit, the same version; no guess without the history.

    version_test.py ROOT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1)
SCRIPT = "tools/windows/version.sh"


def run(command, cwd, **env):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True,
                          env=dict(os.environ, **env))


class Version(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp()
        cls.clone = os.path.join(cls.work, "clone")
        subprocess.run(["git", "clone", "-q", "--no-hardlinks", ROOT, cls.clone], check=True)
        # The script of the working tree under test, in each tree.
        shutil.copy(os.path.join(ROOT, SCRIPT), os.path.join(cls.clone, SCRIPT))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def version(self, cwd, **env):
        result = run([os.path.join(cwd, SCRIPT)], cwd, **env)
        return result.returncode, result.stdout.strip(), result.stderr

    def commit(self, message, path="note.txt", text="x\n"):
        with open(os.path.join(self.clone, path), "a") as f:
            f.write(text)
        git = ["git", "-c", "user.name=t", "-c", "user.email=t@t", "-C", self.clone]
        subprocess.run(git + ["add", "-A"], check=True)
        subprocess.run(git + ["commit", "-q", "-m", message], check=True)

    def test_grows_with_every_commit_and_restarts_with_a_new_version(self):
        self.commit("first")
        code, before, _ = self.version(self.clone)
        self.assertEqual(code, 0)
        self.assertRegex(before, r"^\d+\.\d+\.\d+$")
        self.assertEqual(self.version(self.clone)[1], before)
        self.commit("second")
        self.assertEqual(self.version(self.clone)[1],
                         re.sub(r"\d+$", lambda m: str(int(m.group()) + 1), before))
        with open(os.path.join(self.clone, "CMakeLists.txt")) as f:
            text = f.read()
        with open(os.path.join(self.clone, "CMakeLists.txt"), "w") as f:
            f.write(re.sub(r"project\(MonFormulaire VERSION \d+\.\d+",
                           "project(MonFormulaire VERSION 1.1", text))
        self.commit("version 1.1", text="")
        self.assertEqual(self.version(self.clone)[1], "1.1.0")
        self.commit("after")
        self.assertEqual(self.version(self.clone)[1], "1.1.1")

    def test_without_the_history_it_asks_for_the_number(self):
        shallow = os.path.join(self.work, "shallow")
        subprocess.run(["git", "clone", "-q", "--depth", "2", "file://" + self.clone, shallow],
                       check=True)
        shutil.copy(os.path.join(ROOT, SCRIPT), os.path.join(shallow, SCRIPT))
        archive = os.path.join(self.work, "archive")
        os.makedirs(os.path.join(archive, "tools/windows"))
        shutil.copy(os.path.join(self.clone, "CMakeLists.txt"), archive)
        shutil.copy(os.path.join(ROOT, SCRIPT), os.path.join(archive, SCRIPT))
        for tree, reason in ((shallow, "shallow clone"), (archive, "no git history")):
            with self.subTest(reason):
                code, out, err = self.version(tree)
                self.assertEqual((code, out), (1, ""))
                self.assertIn(reason, err)
                with open(os.path.join(tree, "CMakeLists.txt")) as f:
                    major_minor = re.search(r"project\(MonFormulaire VERSION (\d+\.\d+)",
                                            f.read()).group(1)
                self.assertEqual(self.version(tree, MF_BUILD_NUMBER="7")[:2],
                                 (0, major_minor + ".7"))
        for wrong in ("65536", "x", "-1"):
            with self.subTest(wrong):
                self.assertEqual(self.version(archive, MF_BUILD_NUMBER=wrong)[0], 1)


if __name__ == "__main__":
    unittest.main()
