#!/usr/bin/python3
"""The page's controls, as a user works them: each way of pressing "次の歌"
draws a legal turn; Tab and the arrows go round the toolbars; the bar fills
in ten seconds and stays full; the strip's error box closes on OK; the
menus open, answer their letters and do nothing; Escape closes a menu;
"終了" ends the quiz and it can start again.

    page_controls.py [-v] [-k NAME]

See pagecase.py for what it is run on.
"""
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from browser import expect, wait_until
from pagecase import PageCase


class Controls(PageCase):
    def test_space_click_and_tap_each_draw_a_legal_turn(self):
        button = self.element("ButtonNX")
        expect(self.js("return document.activeElement.id") == "ButtonNX", "the focus is not on 次の歌")

        def space():
            self.driver.switch_to.active_element.send_keys(Keys.SPACE)

        def enter():
            self.driver.switch_to.active_element.send_keys(Keys.ENTER)

        def click():
            webdriver.ActionChains(self.driver).move_to_element(button).click().perform()

        def tap():
            finger = PointerInput(interaction.POINTER_TOUCH, "finger")
            actions = ActionBuilder(self.driver, mouse=finger)
            actions.pointer_action.move_to(button).pointer_down().pointer_up()
            actions.perform()

        for name, press in (("Space", space), ("Enter", enter), ("a click", click), ("a tap", tap)):
            self.press_until_new(press, f"{name} on 次の歌 drew no new question")
            expect(self.bar() <= 20, f"the bar stands at {self.bar()} just after {name}")
            self.expect_legal_turn()

    def test_tab_goes_from_next_to_quit_to_the_strip(self):
        self.element("ButtonNX").click()
        order = []
        for _ in range(2):
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(self.js("const a = document.activeElement;"
                                 "return a.id || a.parentElement.id + ':' + a.getAttribute('aria-label')"))
        expect(order == ["Button1", "MediaPlayer1:再生"], f"Tab from 次の歌 goes to {order}")
        # The arrows move among the strip's buttons, which stay one stop.
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        expect(self.js("return document.activeElement.getAttribute('aria-label')") == "一時停止",
               "the right arrow did not move along the strip")

    def test_the_bar_fills_in_ten_seconds_and_stops(self):
        self.element("ButtonNX").click()
        began = time.monotonic()
        wait_until(lambda: self.bar() <= 5, "the bar did not start again")
        seen = []

        maximum = self.full_bar()

        def full():
            seen.append(self.bar())
            return seen[-1] >= maximum
        wait_until(full, "the bar did not fill", seconds=30)
        took = time.monotonic() - began
        expect(seen == sorted(seen), f"the bar went back: {seen}")
        # 99 ticks of 100 ms: never sooner, whatever the machine.
        expect(took >= 9.5, f"the bar filled in {took:.1f} s, under ten seconds")
        time.sleep(0.5)  # a time that passes: five ticks more
        expect(self.bar() == maximum, f"the bar moved on to {self.bar()} past full")
        print(f"  the bar filled in {took:.2f} s", flush=True)

    def test_the_strip_shows_its_error_and_ok_closes_it(self):
        before = self.bar()
        buttons = self.driver.find_elements(By.CSS_SELECTOR, "#MediaPlayer1 button")
        for index in (0, 8):
            buttons[index].click()
            wait_until(lambda: self.js("return document.getElementById('errorbox').open"), "no error box")
            box = self.js("return [document.getElementById('errorbox-title').textContent,"
                          "document.getElementById('errorbox-text').textContent]")
            expect(box == ["kotonami", "MCI デバイスがありません."], f"the error box reads {box}")
            self.element("errorbox-ok").click()
            wait_until(lambda: not self.js("return document.getElementById('errorbox').open"),
                       "OK did not close the error box")
        expect(self.js("return document.getElementById('Form1').hidden") is False, "the quiz did not go on")
        self.element("ButtonNX").click()
        wait_until(lambda: self.bar() != before or self.bar() < 10, "the quiz stopped after the error box")

    def test_the_menus_open_and_do_nothing(self):
        question = self.turn()
        title = self.element("N1")
        title.click()
        wait_until(lambda: self.element("N1-items").is_displayed(), "メニュー did not open")
        expect(title.get_attribute("aria-expanded") == "true", "メニュー is not marked open")
        self.element("N5").click()  # 終了 under メニュー
        wait_until(lambda: not self.element("N1-items").is_displayed(), "choosing an item did not close the menu")
        expect(self.js("return document.getElementById('Form1').hidden") is False, "メニュー → 終了 ended the quiz")
        # Alt with a menu's key opens it; an item's key chooses the item.
        self.driver.switch_to.active_element.send_keys(Keys.ALT, "y")
        wait_until(lambda: self.element("N6-items").is_displayed(), "Alt+Y did not open ゲームモード")
        self.driver.switch_to.active_element.send_keys("5")
        wait_until(lambda: not self.element("N6-items").is_displayed(), "5 did not choose its item")
        expect(self.turn() == question, "a menu item changed the question")

    def test_every_menu_item_answers_the_letter_it_shows(self):
        question = self.turn()
        menus = self.js("""return [...document.querySelectorAll('#MainMenu1 > .menu > button')].map((title) => {
            const items = document.getElementById(title.id + '-items');
            return [title.id, title.querySelector('u').textContent,
                    items ? [...items.children].map((i) => [i.id, i.querySelector('u').textContent]) : []];
        });""")
        chosen = 0
        for title, key, items in menus:
            for item, letter in items or [(None, None)]:
                self.element("ButtonNX").click()
                self.driver.switch_to.active_element.send_keys(Keys.ALT, key.lower())
                wait_until(lambda: self.element(title).get_attribute("aria-expanded") == "true",
                           f"Alt+{key} did not open {title}")
                if item is None:
                    continue
                wait_until(lambda: self.element(f"{title}-items").is_displayed(), f"Alt+{key} showed no items")
                question = self.turn()
                self.driver.switch_to.active_element.send_keys(letter.lower())
                wait_until(lambda: not self.element(f"{title}-items").is_displayed(),
                           f"{letter}, shown by {item}, did not choose it in its open menu")
                expect(self.turn() == question, f"choosing {item} changed the question")
                chosen += 1
        expect(chosen == 8, f"{chosen} items chosen by their letters, not 8")

    def test_escape_closes_a_menu_and_then_leaves_the_bar(self):
        # As a desktop's menu bar: Escape closes the open menu and leaves its
        # title the focus, opened by its key or by a click; Escape again gives
        # the focus back to 次の歌.
        def focused():
            return self.js("return document.activeElement.id")

        for title, opening in (("N6", "Alt+Y"), ("N1", "a click")):
            self.element("ButtonNX").click()
            if opening == "Alt+Y":
                self.driver.switch_to.active_element.send_keys(Keys.ALT, "y")
            else:
                self.element(title).click()
            wait_until(lambda: self.element(f"{title}-items").is_displayed(), f"{opening} opened no menu")
            self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
            wait_until(lambda: not self.element(f"{title}-items").is_displayed(),
                       f"Escape did not close the menu {opening} opened")
            expect(self.element(title).get_attribute("aria-expanded") == "false",
                   f"the menu {opening} opened is still marked open after Escape")
            expect(focused() == title, f"Escape in the menu {opening} opened left the focus on "
                   f"{focused()!r}, not its title {title}")
            self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
            expect(focused() == "ButtonNX", f"Escape on the title {title} left the focus on "
                   f"{focused()!r}, not 次の歌")

    def test_the_toolbars_go_round_at_both_ends(self):
        def current():
            return self.js("const a = document.activeElement;"
                           "return a.getAttribute('aria-label') || a.textContent")

        # 次の歌 and 終了 are a toolbar of their own, which a screen reader
        # works in by the page's keys rather than reading the page aloud; the
        # arrows go round it, and Tab still stops at each.
        toolbars = self.js("return ['ButtonNX', 'Button1'].map((id) => { const t = "
                           "document.getElementById(id).closest('[role=toolbar]'); return t && t.id; })")
        expect(toolbars[0] and toolbars[0] == toolbars[1] and toolbars[0] != "MediaPlayer1",
               f"次の歌 and 終了 stand in the toolbars {toolbars}, not one of their own")
        self.element("ButtonNX").click()
        for key, want in ((Keys.ARROW_DOWN, "終了"), (Keys.ARROW_DOWN, "次の歌"),
                          (Keys.ARROW_UP, "終了"), (Keys.ARROW_RIGHT, "次の歌"),
                          (Keys.ARROW_LEFT, "終了")):
            self.driver.switch_to.active_element.send_keys(key)
            expect(current() == want, f"an arrow by 次の歌 and 終了 went to {current()}, not {want}")
        self.driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
        expect(current() == "次の歌", f"Shift+Tab from 終了 reached {current()}, not 次の歌")

        self.driver.switch_to.active_element.send_keys(Keys.TAB, Keys.TAB)
        expect(self.js("return document.activeElement.parentElement.id") == "MediaPlayer1",
               f"Tab twice from 次の歌 reached {current()}, not the strip")
        for _ in range(9):  # to its first button, wherever the strip was left
            if current() == "再生":
                break
            self.driver.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
        expect(current() == "再生", f"Left along the strip never reached 再生 but {current()}")
        for key, want in ((Keys.ARROW_LEFT, "取り出し"), (Keys.ARROW_RIGHT, "再生"),
                          (Keys.ARROW_UP, "取り出し"), (Keys.ARROW_DOWN, "再生")):
            self.driver.switch_to.active_element.send_keys(key)
            expect(current() == want, f"an arrow at the strip's end went to {current()}, not {want}")
        # The strip stays one stop of the tab order, at the button last chosen.
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_LEFT, Keys.SHIFT, Keys.TAB)
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        expect(current() == "取り出し", f"Tab back to the strip reached {current()}, not 取り出し")

    def test_quit_ends_the_quiz_and_it_can_start_again(self):
        self.element("Button1").click()
        wait_until(lambda: self.element("ended").is_displayed(), "終了 did not end the quiz")
        expect(not self.element("Form1").is_displayed(), "the window is still shown after 終了")
        expect(self.element("ended-text").text == "終了しました。", "the page does not say that it ended")
        stopped = self.bar()
        time.sleep(0.5)  # a time that passes: five ticks, were the timer running
        expect(self.bar() == stopped, "the bar still ran after 終了")
        self.element("again").click()
        wait_until(lambda: self.element("Form1").is_displayed(), "the quiz did not start again")
        self.expect_legal_turn()
        expect(self.js("return document.activeElement.id") == "ButtonNX", "the focus is not on 次の歌")
        wait_until(lambda: self.bar() > 5, "the bar does not run again")


if __name__ == "__main__":
    unittest.main()
