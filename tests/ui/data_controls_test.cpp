// The data-aware controls on a real table: the grid as a virtual list that
// follows the data set and moves it, the bound text, edit and memo, and
// their release when the data source goes first; the picture box, the shell
// hook, the silent Abort and a control's own cursor.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "ui_fixture.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/test/temp_folder.h"
#include "velk/ui/ui.h"

using namespace velk::ui;
using velk::db::FieldType;

namespace {

class DataControls : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    table = std::make_unique<velk::db::Table>(session);
    table->SetDatabaseFolder(folder.text());
    table->SetTableName("Pecas.db");
    table->CreateTable({{{"Codigo", FieldType::Alpha, 10},
                         {"Preco", FieldType::Number, 0},
                         {"Venda", FieldType::Money, 0},
                         {"Nota", FieldType::Memo, 10}},
                        {"Codigo"}});
    table->Open();
    table->StartTransaction();
    for (int i = 0; i < kRows; ++i) {
      table->Append();
      table->FieldByName("Codigo").SetAsString("P" + std::to_string(10000 + i));
      table->FieldByName("Preco").SetAsFloat(i + 0.5);
      table->FieldByName("Venda").SetAsFloat(1234.5 * i);
      table->FieldByName("Nota").SetAsString("linha 1\nlinha " + std::to_string(i));
      table->Post();
    }
    table->Commit();
    table->First();
    source = new DataSource(form, table.get());
  }
  void TearDown() override {
    FormTest::TearDown();  // the form and its controls go before the table
    table.reset();
  }

  static constexpr int kRows = 3000;
  velk::test::TempFolder folder;
  velk::db::Session session;
  std::unique_ptr<velk::db::Table> table;
  DataSource* source = nullptr;
};

TEST_F(DataControls, GridIsAVirtualListThatFollowsAndMovesItsDataSet) {
  auto* grid = new DBGrid(form, form);
  grid->AddColumn("Codigo", 80);
  grid->AddColumn("Preco", 60);
  grid->AddColumn("Venda", 80);
  grid->AddColumn("NaoExiste", 40);
  grid->SetDataSource(source);
  const LONG style = GetWindowLongA(grid->Handle(), GWL_STYLE);
  EXPECT_EQ(ClassOf(grid->Handle()), "SysListView32");
  EXPECT_TRUE(style & LVS_OWNERDATA);
  EXPECT_TRUE(style & LVS_NOCOLUMNHEADER);
  EXPECT_TRUE(SendMessageA(grid->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);

  EXPECT_EQ(grid->RowCount(), kRows);
  EXPECT_EQ(grid->SelectedRow(), 0);
  EXPECT_EQ(grid->CellText(2999, 0), "P12999");
  EXPECT_EQ(grid->CellText(2, 1), "2,5");          // the regional decimal comma
  EXPECT_EQ(grid->CellText(2, 2), "2.469,00");     // money: thousands and two decimals
  EXPECT_EQ(grid->CellText(2, 3), "");             // a field the table lacks

  // The data set moves: its row is selected and focused, and no other row
  // keeps the selection or the focus (only the old row is cleared).
  const auto onlyRowMarked = [&](int row) {
    const HWND list = grid->Handle();
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), row);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED), -1);
  };
  table->MoveTo(1500);
  EXPECT_EQ(grid->SelectedRow(), 1499);
  onlyRowMarked(1499);
  table->Prior();
  EXPECT_EQ(grid->SelectedRow(), 1498);
  onlyRowMarked(1498);
  // A click on a row moves the data set, and its scroll handler runs once.
  int scrolls = 0;
  table->SetAfterScroll([&](velk::db::DataSet&) { ++scrolls; });
  grid->SelectRowAsUser(7);
  EXPECT_EQ(table->RecNo(), 8);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(grid->SelectedRow(), 7);
  onlyRowMarked(7);

  table->Close();
  EXPECT_EQ(grid->RowCount(), 0);
  table->Open();
  EXPECT_EQ(grid->RowCount(), kRows);
  EXPECT_TRUE(errors.empty());
}

// A grid filled and moved while its page is hidden lays itself out when it is
// first painted, with the data set's row in view; after that it scrolls to the
// data set's row at once.
TEST_F(DataControls, GridMovedBeforeItsFirstPaintShowsTheCurrentRowOnceShown) {
  const auto rowInView = [](HWND list, int row) {
    const int top = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    const int shown = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    return shown > 0 && row >= top && row < top + shown;
  };
  auto* page = new Panel(form, form);
  page->SetBounds(0, 0, 400, 300);
  ShowWindow(page->Handle(), SW_HIDE);
  auto* grid = new DBGrid(form, page);
  grid->AddColumn("Codigo", 80);
  grid->SetBounds(8, 8, 200, 112);
  grid->SetDataSource(source);
  table->MoveTo(1500);
  EXPECT_EQ(grid->SelectedRow(), 1499);
  ShowWindow(form->Handle(), SW_SHOWNA);
  ShowWindow(page->Handle(), SW_SHOWNA);
  UpdateWindow(form->Handle());
  RedrawWindow(page->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(rowInView(grid->Handle(), 1499));
  table->MoveTo(2900);
  EXPECT_TRUE(rowInView(grid->Handle(), 2899));
  EXPECT_TRUE(errors.empty());
}

TEST_F(DataControls, GridWithTitlesShowsThemAndAnErrorInTheScrollHandlerReachesTheApplication) {
  auto* grid = new DBGrid(form, form, true);
  grid->AddColumn("Codigo", 80, "Código");
  grid->SetDataSource(source);
  EXPECT_FALSE(GetWindowLongA(grid->Handle(), GWL_STYLE) & LVS_NOCOLUMNHEADER);
  char title[32] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT;
  column.pszText = title;
  column.cchTextMax = sizeof(title);
  SendMessageA(grid->Handle(), LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  EXPECT_STREQ(title, "Código");

  // The row is selected and the data set moved before the handler failed.
  table->SetAfterScroll([](velk::db::DataSet&) { throw std::runtime_error("falhou"); });
  grid->SelectRowAsUser(4);
  EXPECT_EQ(table->RecNo(), 5);
  EXPECT_EQ(errors, std::vector<std::string>{"falhou"});
}

TEST_F(DataControls, BoundControlsShowTheCurrentRecordAndLetGoOfAFreedSource) {
  auto* text = new DBText(form, form);
  auto* edit = new DBEdit(form, form);
  auto* memo = new DBMemo(form, form);
  text->SetDataField("Codigo");
  edit->SetDataField("Preco");
  memo->SetDataField("Nota");
  for (auto* link : {&text->Link(), &edit->Link(), &memo->Link()}) link->SetDataSource(source);
  EXPECT_EQ(text->Text(), "P10000");
  EXPECT_EQ(edit->Text(), "0,5");
  EXPECT_EQ(memo->Text(), "linha 1\r\nlinha 0");
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_TRUE(memo->ReadOnly());
  // The probe reads the field's name, and the memo's lines through its base class.
  std::string field;
  ASSERT_TRUE(memo->ReadProperty("datafield", field));
  EXPECT_EQ(field, "Nota");
  PropertyRows lines;
  ASSERT_TRUE(memo->ReadPropertyRows("lines", lines));
  EXPECT_EQ(lines, (PropertyRows{{"linha 1"}, {"linha 0"}}));

  table->MoveTo(43);
  EXPECT_EQ(text->Text(), "P10042");
  EXPECT_EQ(memo->Lines().Count(), 2);
  table->Close();
  EXPECT_EQ(text->Text(), "");
  EXPECT_EQ(edit->Text(), "");
  table->Open();
  EXPECT_EQ(text->Text(), "P10000");

  // The data source freed before its controls: they show nothing and later
  // changes of the data set reach none of them.
  delete source;
  source = nullptr;
  EXPECT_EQ(text->Text(), "");
  EXPECT_EQ(text->Link().GetDataSource(), nullptr);
  table->MoveTo(3);
  EXPECT_EQ(text->Text(), "");
  EXPECT_TRUE(errors.empty());
}

TEST_F(DataControls, EditsLimitedToAFieldTakeNoMoreThanItHolds) {
  const velk::db::TableDef def{{{"Codigo", FieldType::Alpha, 10},
                                {"Lista", FieldType::Alpha, 240},
                                {"Nota", FieldType::Memo, 10},
                                {"Preco", FieldType::Number, 0}},
                               {"Codigo"}};
  auto* edit = new Edit(form, form);
  auto* list = new Memo(form, form);
  auto* note = new Memo(form, form);
  auto* price = new Edit(form, form);
  LimitToField(*edit, def, "codigo");  // letter case ignored
  LimitToField(*list, def, "Lista");
  LimitToField(*note, def, "Nota");
  LimitToField(*price, def, "Preco");
  auto type = [](Control* control, const std::string& keys) {
    for (char key : keys) SendMessageA(control->Handle(), WM_CHAR, static_cast<unsigned char>(key), 0);
  };
  type(edit, std::string(15, 'x'));
  EXPECT_EQ(edit->Text(), std::string(10, 'x'));
  // In a memo every line break typed takes two characters, as it is stored:
  // 40 lines of "BC54" and Enter fill 240.
  std::string lines;
  for (int i = 0; i < 60; ++i) lines += "BC54\r";
  type(list, lines);
  EXPECT_EQ(list->Text().size(), 240u);
  EXPECT_EQ(list->Lines().Count(), 40);
  // Memo and number fields keep any length.
  type(note, std::string(300, 'n'));
  EXPECT_EQ(note->Text().size(), 300u);
  type(price, std::string(40, '9'));
  EXPECT_EQ(price->Text().size(), 40u);
  EXPECT_THROW(LimitToField(*edit, def, "NaoExiste"), std::invalid_argument);
}

TEST_F(DataControls, PictureBoxHoldsAndClearsItsPicture) {
  auto* box = new PictureBox(form, form);
  box->SetBounds(0, 0, 40, 30);
  EXPECT_FALSE(box->HasPicture());
  velk::imaging::Image image;
  image.width = 2;
  image.height = 1;
  image.rgb = {255, 0, 0, 0, 0, 255};
  box->SetPicture(image);
  EXPECT_TRUE(box->HasPicture());
  EXPECT_EQ(velk::imaging::Fingerprint(box->Picture()), velk::imaging::Fingerprint(image));

  // Painted (stretched to the box) into a memory bitmap: red left, blue right.
  box->SetStretch(true);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageA(box->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  EXPECT_EQ(GetPixel(dc, 5, 15), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 35, 15), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  box->Clear();
  EXPECT_FALSE(box->HasPicture());
  EXPECT_EQ(velk::imaging::Fingerprint(box->Picture()), "none");
}

// The colour at (x, y) of what `box` paints into a memory bitmap of its size.
class Pintura {
 public:
  explicit Pintura(PictureBox& box) {
    RECT r{};
    GetClientRect(box.Handle(), &r);
    screen_ = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen_);
    bitmap_ = CreateCompatibleBitmap(screen_, r.right, r.bottom);
    old_ = SelectObject(dc_, bitmap_);
    SendMessageA(box.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
  }
  ~Pintura() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(nullptr, screen_);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC screen_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A picture of many bands (the box converts about 1 MB of rows at a time)
// comes out whole: at its own size every row in its place, reduced to fit
// with no row of the box left unpainted.
TEST_F(FormTest, PictureBoxPaintsATallPictureBandByBand) {
  constexpr int kWidth = 600, kHeight = 3000;
  velk::imaging::Image image;
  image.width = kWidth;
  image.height = kHeight;
  image.rgb.resize(size_t{kWidth} * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = &image.rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
      p[0] = static_cast<std::uint8_t>(y % 256);
      p[1] = static_cast<std::uint8_t>(y / 256);
      p[2] = y < kHeight / 2 ? 0x20 : 0xE0;
    }
  auto* box = new PictureBox(form, form);
  box->SetBounds(0, 0, kWidth, kHeight);
  velk::imaging::Image curta = image;  // fewer pixels than its size says
  curta.rgb.pop_back();
  EXPECT_THROW(box->SetPicture(curta), std::invalid_argument);
  EXPECT_FALSE(box->HasPicture());
  box->SetPicture(std::move(image));
  {
    Pintura pintura(*box);
    int erradas = 0;
    for (int y = 0; y < kHeight; ++y)
      if (pintura.At(300, y) != RGB(y % 256, y / 256, y < kHeight / 2 ? 0x20 : 0xE0)) ++erradas;
    EXPECT_EQ(erradas, 0);
  }

  // 80 x 400 in the middle of a 200 x 400 box.
  box->SetBounds(0, 0, 200, 400);
  box->SetStretch(true);
  Pintura reduzida(*box);
  const COLORREF fundo = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(reduzida.At(30, 200), fundo);
  for (int y = 0; y < 400; ++y) {
    const COLORREF c = reduzida.At(100, y);
    ASSERT_NE(c, fundo) << "row " << y;
    if (y < 195) {
      EXPECT_LT(GetBValue(c), 0x40) << "row " << y;
    }
    if (y > 205) {
      EXPECT_GT(GetBValue(c), 0xC0) << "row " << y;
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(DataControls, ShellRequestsGoThroughTheHook) {
  std::vector<ShellRequest> seen;
  SetShellHook([&](const ShellRequest& request) {
    seen.push_back(request);
    return true;
  });
  ShellRequest request;
  request.file = "visao_geral.html";
  request.folder = "C:\\Velk\\Help";
  request.show = SW_SHOWMAXIMIZED;
  EXPECT_TRUE(ShellOpen(request));
  SetShellHook(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].verb, "open");
  EXPECT_EQ(seen[0].folder, "C:\\Velk\\Help");
}

TEST_F(DataControls, AbortIsSilentAndOtherErrorsAreNot) {
  Application.HandleException(Abort());
  EXPECT_TRUE(errors.empty());
  Application.HandleException(std::runtime_error("erro"));
  EXPECT_EQ(errors, std::vector<std::string>{"erro"});
}

TEST_F(DataControls, AControlShowsItsOwnCursorUnlessTheScreenHasOne) {
  auto* panel = new Panel(form, form);
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  Screen.SetCursorHandle(static_cast<Cursor>(1), hand);
  panel->SetCursor(1);
  EXPECT_EQ(Screen.CursorHandle(static_cast<Cursor>(1)), hand);
  SendMessageA(panel->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(panel->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), hand);
  Screen.SetCursor(crHourGlass);
  SendMessageA(panel->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(panel->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  Screen.SetCursor(crDefault);
}

}  // namespace
