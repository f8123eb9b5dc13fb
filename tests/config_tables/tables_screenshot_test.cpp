// Pictures of the table dialogs for a person to look at, with a stand-in interface sheet behind
// the colour previews: build/screenshots/<dialog>_<lang>.bmp for each list dialog and the rule
// dialog it opens on its first row.
#include "tests/config_tables/tables_fixture.h"

#include "config/dialogs/color_field.h"
#include "config/dialogs/feature_openers.h"
#include "tests/ui/screenshot.h"

using namespace tables_test;

namespace {

std::wstring PicturePath(const std::wstring& name)
{
    // CreateDirectoryW makes just the last level, so the build folder must exist already. Its
    // failure when the folder is already there is ignored.
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

// A 512 × 256 sheet, dark blue-grey shading to brown where the previews take their slice.
std::string StandInSheet()
{
    // BMP rows are padded to a multiple of four bytes. 512 * 3 = 1536 already is one, so no
    // padding is written; another width may need it.
    const int width = 512, height = 256, stride = width * 3;
    BITMAPINFOHEADER info{sizeof(info), width, height, 1, 24, BI_RGB};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + stride * height;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    // With a positive height the first row stored is the bottom one. Blue runs from 40 to 71 up
    // the picture, green from 30 to 61 and red from 30 to 93 across it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bytes += static_cast<char>(40 + y / 8);  // blue
            bytes += static_cast<char>(30 + x / 16); // green
            bytes += static_cast<char>(30 + x / 8);  // red
        }
    }
    return bytes;
}

void Picture(CDialogBase& dialog, const std::wstring& name)
{
    // The step runs before the modal loop has shown the dialog, so it is made visible here for the
    // picture.
    ShowWindow(dialog.Hwnd(), SW_SHOW);
    // A window that painted nothing comes out in a single colour.
    size_t colours = 0;
    EXPECT_TRUE(SaveWindowPicture(dialog.Hwnd(), PicturePath(name), &colours));
    EXPECT_GT(colours, 1u) << "nothing drawn";
}

class TableDialogPictures : public TablesTest {};

} // namespace

TEST_F(TableDialogPictures, ListAndRuleDialogs)
{
    // The graphic folder sits beside the tool folder, in the folder above the current one.
    CreateDirectoryW((GameFolder() + L"\\graphic").c_str(), nullptr);
    ASSERT_TRUE(qvt_test::WriteFileBytes(GameFolder() + L"\\graphic\\" + kPreviewSheetFile, StandInSheet()));
    // Besides ordinary rows the table holds a pattern with an unclosed bracket and a colour that
    // is not in #rrggbb form, so the picture shows such cells too.
    WriteTable(L"Label.zcsv", "#format,zcsv\r\n#column,keyword,regex,exact,color\r\n"
                              "goblin,,,#ff0000\r\n^Potion of .*$,ON,,#40c0ff\r\na(b,ON,,#ffff00\r\nゴブリン,,ON,zzz\r\n");
    WriteTable(L"LogEx.zcsv", "#format,zcsv\r\n#column,keyword,regex,exact,talk,sound,volume,color\r\n"
                              "goblin,,,ON,bell.wav,80,#ff0000\r\na(b,on,,,,,\r\nゴブリン,,ON,,,,#80ff80\r\n");
    WriteTable(L"ListColor.zcsv", "#format,zcsv\r\n#option,Version:2\r\n#column,type,threshold,color\r\n"
                                  "Potential,50,#ff4040\r\nPotential,30,#ffff40\r\nPotential,10,#40ff40\r\n");
    struct Case {
        void (*open)();
        const wchar_t* list;
        const wchar_t* rule;
        int listId;
        int editId;
    } cases[] = {
        {OpenConfLabelDlg, L"config_label", L"config_label_rule", 1003, 1001},
        {OpenConfLogExDlg, L"config_logex", L"config_logex_rule", 1005, 1001},
        {OpenConfFormatDlg, L"config_format", L"config_format_rule", 1006, 1002},
    };
    for (const Case& c : cases) {
        // Being static, it can be used by the steps without a capture. It must be set before the
        // dialog opens.
        static const Case* current;
        current = &c;
        // On the shared display (nothing is saved, so no hub is needed).
        {
            // Steps follow the order of opening. The edit click blocks while the second step
            // pictures and cancels the rule dialog; then the first step goes on and cancels the
            // list dialog.
            DialogScript script({
                [](CDialogBase& dialog) {
                    Select(dialog.Item(current->listId), 0);
                    Picture(dialog, current->list);
                    Click(dialog, current->editId);
                    Click(dialog, IDCANCEL);
                },
                [](CDialogBase& rule) {
                    Picture(rule, current->rule);
                    Click(rule, IDCANCEL);
                },
            });
            c.open();
        }
    }
}
