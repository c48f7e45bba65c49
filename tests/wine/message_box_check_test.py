"""Tests of the reading of message box texts from Wine's log."""

import unittest

from message_box_check import box_texts


class BoxTextsTest(unittest.TestCase):
    def test_texts_in_order_with_their_escapes_read(self):
        log = ['0024:trace:msgbox:MSGBOX_OnInit L"DirectDraw\\30bb\\30c3\\30c8"\n',
               "0024:trace:other:something else\n",
               '0024:trace:msgbox:MSGBOX_OnInit L"second box"\n']
        self.assertEqual(box_texts(log), ["DirectDrawセット", "second box"])

    def test_no_box(self):
        self.assertEqual(box_texts(["wine: starting\n"]), [])


if __name__ == "__main__":
    unittest.main()
