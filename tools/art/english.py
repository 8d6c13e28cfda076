#!/usr/bin/env python3
"""The English pictures: every picture with lettering in it, drawn again with its lettering in English.

Run with python3; it draws the town and the scenes as town.py and scenes.py do, and writes the
pictures whose lettering changed into assets/en/<name>.svg, under the same names. The game shows
them when English is chosen and the Japanese picture wherever there is no English one. Lettering
here comes from the DejaVu faces, the Latin companions of the IPA ones (see lettering.py).

The words keep to the glossary at the top of po/en.po (names: Moorin, Gabrin, Perorin, Pokota,
Munya, the Boss, the Gentleman, the Ghost; Rapita Store; Chita; H-bomb; e-scooter; Rx; closed).
Where a sign has no room for the glossary's words, the table says what it letters instead:
    知多警察署 on the map: "Police" (its plate is 54 pixels wide; "Police Station" would not read)
    リンチ in the attack picture: "Get him!" (a shout; "Beatdown!" runs into the gentleman's hat)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import style  # noqa: E402

# Every Japanese text drawn in a picture, and its English. A Japanese text missing here stops the
# drawing, so no picture goes out half translated.
ENGLISH = {
    # town: signs on the map and the place pictures
    "休": "CLOSED",  # the closed clinic's sign
    "薬": "Rx",  # pharmacy and drugstore
    "キャー": "Eek!",  # the scream over the house
    "知多警察署": "Police",  # map lettering on the wider-area map
    "知多市役所": "City Hall",
    # scenes
    "知多店": "Chita Store",  # the big store's sign
    "ドライアイスあります": "Dry ice in stock",
    "リンチ！": "Get him!",
    "よく効く！": "Works fast!",
    "ガブリン": "Gabrin",  # name plate on his house
    "シュー…": "Fssss…",  # dry-ice mist from the planted bomb
    "ドカーン！！": "KA-BOOM!!",
    "ラピタ商店": "Rapita Store",
    "警察署": "POLICE",
    "それっ！": "Catch!",
    "市役所": "City Hall",
    "任務完了！！": "Mission complete!!",
    # the ending's slides: a caption, then a line of text
    "モーリンのその後": "Moorin, afterwards",
    "牧場にもどって、のんびり暮らしている。": "Back on the farm, taking life easy.",
    "親分のその後": "The Boss, afterwards",
    "足を洗って、ラーメン屋をはじめた。": "Went straight and opened a ramen stall.",
    "らーめん": ("E", "A", "T", "S"),  # the stall's curtain, a letter a panel
    "ジェントルマンのその後": "The Gentleman, afterwards",
    "パスタ屋で、ていねいに働いている。": "Works at a pasta place, ever so politely.",
    "パスタ": "PASTA",
    "ガブリンのその後": "Gabrin, afterwards",
    "水爆はやめて、花火職人になった。": "Gave up H-bombs to make fireworks.",
    "ぺろりんのその後": "Perorin, afterwards",
    "あめ屋さんをひらいて、大はんじょう。": "Opened a candy shop. It's a big hit!",
    "あめ屋": "Candy Shop",
    "ポコタのその後": "Pokota, afterwards",
    "電動スクーターで町をかけまわっている。": "Zips around town on an e-scooter.",
    "ムニャのその後": "Munya, afterwards",
    "LEDの明かりの下で、ぐっすり眠っている。": "Sleeps soundly under an LED light.",
    "むにゃむにゃ…": "Mumble, mumble…",
    "幽霊のその後": "The Ghost, afterwards",
    "心のこりがなくなり、天国へのぼっていった。": "Free of regrets, rose up to heaven.",
}


def main():
    style.english(ENGLISH)
    import scenes
    import town
    town.main()
    scenes.main()


if __name__ == "__main__":
    main()
