#!/usr/bin/env python3
"""Writes EnchantTable.zcsv, the built-in enchantment table compiled into QvtConfig.exe.

The names are this project's own generic words in English and Japanese. Ids, counts per type and
the invoke targets are fixed by the table format the programs read; the checks at the end keep them.
Run: python3 resources/make_enchant_table.py (writes next to this script).
"""
import os

INVOKE = [450, 620, 452, 434, 433, 625, 627, 619, 604, 609, 608, 453, 451, 448, 446, 444, 442, 443,
          436, 421, 422, 423, 419, 404, 655, 658]

CATEGORY = [(10000, "Status up", "能力上昇"), (20000, "Resistance up", "耐性上昇"),
            (30000, "Skill level up", "スキル上昇"), (60000, "Status keep", "能力維持"),
            (70000, "Additional elemental damage", "追加属性攻撃"), (80000, "Invoke skill", "発動効果"),
            (90000, "Special ammo", "特殊弾")]
FLAG = [(1, "Acid proof", "耐酸"), (2, "Burn proof", "耐熱"), (10, "Living weapon", "生きている武器")]
PREFIX = [(1, "", ""), (2, "Res:", ""), (3, "", ""), (6, "Keep:", ""), (7, "Add:", ""), (8, "", ""), (9, "", "")]
SUFFIX = [(1, "", ""), (2, "", "耐性"), (3, "", ""), (6, "", "維持"), (7, "", "追撃"), (8, "", ""),
          (9, "bullet", "弾")]
BULLET = [(0, "rapid", "連射"), (1, "explosive", "炸裂"), (2, "piercing", "貫通"), (3, "magic", "魔弾"),
          (4, "timestop", "時止"), (5, "burst", "バースト")]

STATUS = [("Might", "剛力"), ("Toughness", "頑健"), ("Nimbleness", "敏捷"), ("Keen sight", "眼力"),
          ("Insight", "洞察"), ("Resolve", "決意"), ("Arcana", "秘術"), ("Presence", "風格"),
          ("Swiftness", "俊足"), ("Fortune", "幸運"), ("Vitality", "活力"), ("Spirit", "精神力")]
ELEMENTS = [("Ember", "残り火"), ("Rime", "霧氷"), ("Storm", "嵐"), ("Dusk", "薄暮"), ("Dream", "夢幻"),
            ("Blight", "枯死"), ("Void", "虚無"), ("Chime", "鐘音"), ("Thorn", "棘"), ("Tide", "潮流"),
            ("Aether", "霊気"), ("Stone", "岩石")]
WEAPON = [("Sword arts", "剣術"), ("Dagger arts", "短剣術"), ("Axe arts", "斧術"), ("Hammer arts", "槌術"),
          ("Spear arts", "槍術"), ("Staff arts", "杖術"), ("Whip arts", "鞭術"), ("Bow arts", "弓術"),
          ("Crossbow arts", "弩術"), ("Sling arts", "投石術"), ("Throwing", "投擲術"), ("Fist arts", "拳術")]
CRAFTS = [("Mining", "採掘"), ("Fishing", "釣り"), ("Cooking", "料理"), ("Smithing", "鍛冶"),
          ("Tailoring", "裁縫"), ("Woodwork", "木工"), ("Alchemy", "錬金"), ("Gardening", "園芸"),
          ("Herb lore", "薬草学"), ("Lockwork", "錠前術"), ("Brewing", "醸造"), ("Jewelcraft", "宝飾"),
          ("Weaving", "機織り"), ("Pottery", "陶芸"), ("Painting", "絵画"), ("Carving", "彫刻"),
          ("Leatherwork", "革細工"), ("Glasswork", "硝子細工"), ("Farming", "農耕"), ("Bookbinding", "製本"),
          ("Candle making", "蝋燭作り")]
FIELD = [("Swimming", "水泳"), ("Climbing", "登攀"), ("Riding", "騎乗"), ("Singing", "歌唱"),
         ("Dancing", "舞踊"), ("Reading", "読書"), ("Trading", "交易"), ("Haggling", "値切り"),
         ("Tracking", "追跡"), ("Map reading", "読図"), ("First aid", "応急手当"), ("Meditation", "瞑想"),
         ("Stealth", "隠密"), ("Taming", "調教"), ("Appraisal", "鑑定"), ("Parrying", "受け流し"),
         ("Dodging", "回避"), ("Shield use", "盾術"), ("Heavy armor", "重装"), ("Light armor", "軽装"),
         ("Dual wielding", "二刀流")]
SPELL_FORMS = [("Bolts", "矢の魔法", "bolt", "の矢"), ("Bursts", "炸裂の魔法", "burst", "の炸裂"),
               ("Waves", "波動の魔法", "wave", "の波動"), ("Lances", "槍の魔法", "lance", "の槍")]
SUPPORT = [("Light mend", "小治癒"), ("Deep mend", "大治癒"), ("Cleansing", "浄化"), ("Homecoming", "帰還"),
           ("Blink", "瞬間移動"), ("Far step", "遠隔移動"), ("Sense treasure", "宝物感知"),
           ("Sense foes", "敵感知"), ("Binding", "束縛"), ("Slowness", "鈍足"), ("Quickening", "加速"),
           ("Barrier", "障壁"), ("Lantern", "灯火"), ("Mapping", "地図化"), ("Mending", "修繕"),
           ("Identify", "識別"), ("Call helper", "助手召喚")]
TECHNIQUES = [("Bite", "噛みつき"), ("Claw", "爪撃"), ("Tail swipe", "尾撃"), ("Charge", "突進"),
              ("Howl", "遠吠え"), ("Roar", "咆哮"), ("Stomp", "踏みつけ"), ("Leap", "跳躍"),
              ("Spit", "唾吐き"), ("Sting", "刺突"), ("Grab", "掴み"), ("Rock throw", "岩投げ"),
              ("Drain", "吸収"), ("Split", "分裂"), ("Hide", "潜伏"), ("Send away", "追放"),
              ("Call kin", "仲間呼び"), ("Hex", "呪詛"), ("Blessing", "祝福"), ("Taunt", "挑発"),
              ("Sleep mist", "眠りの霧"), ("Smoke screen", "煙幕"), ("Shriek", "金切り声"),
              ("Self mend", "自己治癒"), ("Harden", "硬化"), ("Frenzy", "激昂"), ("Dash", "疾走"),
              ("Swallow", "丸呑み"), ("Stare", "凝視"), ("Lullaby", "子守歌"), ("Spin", "回転"),
              ("Double strike", "二連撃"), ("Triple strike", "三連撃"), ("Counter", "反撃"),
              ("Guard stance", "防御態勢"), ("Prayer", "祈り"), ("Pickpocket", "掏摸"), ("Trip", "足払い"),
              ("Bash", "強打"), ("Pierce", "貫き"), ("Sweep", "薙ぎ払い"), ("Tremor", "地響き"),
              ("Gust", "突風"), ("Flash", "閃光"), ("Mimicry", "擬態"), ("Molt", "脱皮"),
              ("Burrow", "穴掘り"), ("Glide", "滑空"), ("Regrowth", "再生")]
OTHER = [("Light step", "軽い足取り"), ("Sure grip", "確かな握り"), ("Night sight", "夜目"),
         ("Sees hidden", "隠れ身看破"), ("Steady mind", "平常心"), ("Sleepless", "不眠"), ("Unshaken", "不動"),
         ("Clear eyes", "澄んだ目"), ("Calm nerves", "冷静"), ("Fearless", "恐れ知らず"),
         ("Poison ward", "毒除け"), ("Slow hunger", "腹持ち"), ("Quick recovery", "早い回復"),
         ("Quiet steps", "忍び足"), ("Water walking", "水上歩行"), ("Feather fall", "軽落下"),
         ("Warm body", "保温"), ("Cool body", "冷却"), ("Lucky find", "幸運な発見"), ("Sharp edge", "鋭い刃"),
         ("Heavy blow", "重い一撃"), ("Long reach", "長い間合い"), ("Quick draw", "早抜き"),
         ("Mana flow", "魔力循環"), ("Life flow", "生命循環"), ("Steady aim", "狙い澄まし"),
         ("Swift reload", "早装填"), ("Thief ward", "盗難除け"), ("Anchor", "転移封じ"), ("Wanderer", "放浪"),
         ("Fast learner", "飲み込みが早い"), ("Trader's eye", "商人の目"), ("Gentle touch", "優しい手"),
         ("Hard skin", "硬い皮膚"), ("Tireless", "疲れ知らず"), ("Light load", "軽量化"),
         ("Bright aura", "明るい気配"), ("Dim aura", "薄い気配"), ("Cursed bond", "呪いの絆"),
         ("Blessed bond", "祝福の絆"), ("Homing", "帰巣")]

MAGIC_IDS = [i for i in range(400, 467) if i not in (440, 457)]
SKILL_IDS = [150 + round(i * 151 / 41) for i in range(42)]
STATUS_IDS = [2 + round(i * 17 / 11) for i in range(12)]


def numbered(kind, ids, names):
    assert len(ids) == len(names), (kind, len(ids), len(names))
    return [(kind, i, en, jp) for i, (en, jp) in zip(ids, names)]


def build():
    """Returns the table as a list of lines: comment lines are strings, data rows tuples."""
    magic_names = [(f"{en} {form}", f"{jp}{jp_form}") for _, _, form, jp_form in SPELL_FORMS
                   for en, jp in ELEMENTS] + SUPPORT
    magic = numbered("magic", MAGIC_IDS, magic_names)
    special_names = ([(f"{en} breath", f"{jp}の吐息") for en, jp in ELEMENTS] +
                     [(f"{en} touch", f"{jp}の手") for en, jp in ELEMENTS] + TECHNIQUES)
    special = numbered("special", range(601, 674), special_names)
    skill = numbered("skill", SKILL_IDS, CRAFTS + FIELD)

    sections = [
        ("Category", "カテゴリ", [[("category",) + row for row in CATEGORY]]),
        ("Flag", "フラグ", [[("flag",) + row for row in FLAG]]),
        ("Prefix", "接頭辞", [[("prefix",) + row for row in PREFIX]]),
        ("Suffix", "接尾辞", [[("suffix",) + row for row in SUFFIX]]),
        ("Bullet", "特殊弾", [[("bullet",) + row for row in BULLET]]),
        ("Status", "能力", [numbered("status", STATUS_IDS, STATUS)]),
        ("Attribute", "属性", [numbered("attribute", range(50, 62), ELEMENTS)]),
        ("Weapon", "武器", [numbered("weapon", range(100, 112), WEAPON)]),
        ("Skill", "スキル", [("Crafts", "生産", skill[:21]), ("Field and combat", "野外と戦闘", skill[21:])]),
        ("Magic", "魔法", [(en, jp, magic[12 * n:12 * n + 12]) for n, (en, jp, _, _) in enumerate(SPELL_FORMS)] +
         [("Support", "補助魔法", magic[48:])]),
        ("Special", "特殊能力", [("Breaths", "吐息", special[:12]), ("Touches", "接触", special[12:24]),
                              ("Techniques", "技", special[24:])]),
        ("Other", "その他", [numbered("other", range(21, 62), OTHER)]),
    ]
    lines = []
    for number, (en, jp, groups) in enumerate(sections):
        if number:
            lines.append("#")
        lines.append(f"# {en},{jp}")
        for group in groups:
            if isinstance(group, tuple):
                lines += ["#", f"# {group[0]},{group[1]}"]
                group = group[2]
            lines += group
    return lines


def check(lines):
    rows = [line for line in lines if isinstance(line, tuple)]
    comments = [line for line in lines if isinstance(line, str)]
    assert len(rows) == 287 and len(comments) == 43, (len(rows), len(comments))
    expected = {"status": (12, 2, 19), "attribute": (12, 50, 61), "weapon": (12, 100, 111),
                "skill": (42, 150, 301), "magic": (65, 400, 466), "special": (73, 601, 673),
                "category": (7, 10000, 90000), "flag": (3, 1, 10), "other": (41, 21, 61),
                "bullet": (6, 0, 5), "prefix": (7, 1, 9), "suffix": (7, 1, 9)}
    for kind, (count, low, high) in expected.items():
        ids = [row[1] for row in rows if row[0] == kind]
        assert len(ids) == count and len(set(ids)) == count, kind
        assert min(ids) == low and max(ids) == high, (kind, min(ids), max(ids))
    targets = {row[1] for row in rows if row[0] in ("magic", "special")}
    assert all(target in targets for target in INVOKE)
    names = [row[2] for row in rows if row[2]] + [row[3] for row in rows if row[3]]
    assert all("," not in name and '"' not in name for name in names)


def main():
    lines = build()
    check(lines)
    options = ",".join(f"invoke{n}:{target}" for n, target in enumerate(INVOKE))
    out = ["#format,zcsv", f"#option,{options}", "#column,type,id,text_en,text_jp"]
    out += [line if isinstance(line, str) else f"{line[0]},{line[1]},{line[2]},{line[3]}" for line in lines]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "EnchantTable.zcsv")
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in out).encode("utf-8"))


if __name__ == "__main__":
    main()
