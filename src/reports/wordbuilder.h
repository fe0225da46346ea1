#pragma once
// The Word document builder: the operations the Word outputs call, in one interface
// (`Builder`, so that the page writers can be tested on a recording stand-in), and the one
// implementation that writes a .docx file (`WordBuilder`).
//
// One output is one Start … Finish bracket. After Start, Status tells whether writing is
// possible: 3 when the template folder is missing, 4 when the documents folder cannot be
// written; nothing is written then. Status 2 (written by the wait window's Cancel) stops
// all writing: the following calls do nothing, and Finish leaves no file. A failing call
// throws vb::VbError whose source names the operation and whose description names the
// template, row or column; the output is then failed and Finish leaves no file either.
// Finish of a complete output saves it under a new name in the user's documents folder
// (through the one save of savefile) and gives the notice that names the file and offers to
// open it in the desktop's default application (outputs::AnnounceWritten).
#include "platform/outputs.h"
#include "reports/worddocument.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace word {

// The Status values the outputs test.
constexpr int32_t kStatusCancelled = 2;
constexpr int32_t kStatusNoTemplates = 3;
constexpr int32_t kStatusNoOutputFolder = 4;

class Builder;

// The table filled last, as callers see it: Rows().Count(), Rows().Item(i).Delete().
class WordRow {
public:
    WordRow(Builder& b, int32_t index) : b_(&b), index_(index) {}
    void Delete();

private:
    Builder* b_;
    int32_t index_;
};
class WordRows {
public:
    explicit WordRows(Builder& b) : b_(&b) {}
    int32_t Count() const;
    WordRow Item(int32_t index) const { return WordRow(*b_, index); }

private:
    Builder* b_;
};
class WordTable {
public:
    explicit WordTable(Builder& b) : b_(&b) {}
    WordRows Rows() const { return WordRows(*b_); }

private:
    Builder* b_;
};
// The insertion point: every part is appended at the end of the document, so EndKey only
// tells the builder that the caller moved there.
class WordSelection {
public:
    explicit WordSelection(Builder& b) : b_(&b) {}
    void EndKey(int32_t unit) const;

private:
    Builder* b_;
};
class WordApplication {
public:
    explicit WordApplication(Builder& b) : b_(&b) {}
    WordSelection Selection() const { return WordSelection(*b_); }

private:
    Builder* b_;
};

class Builder {
public:
    virtual ~Builder() = default;

    virtual void Start() = 0;
    virtual int32_t Status() const = 0;
    // Status (write): the wait window's Cancel writes 2.
    virtual void SetStatus(int32_t value) = 0;
    // Later template names are looked up in this folder ("\" and "/" both separate).
    virtual void TemplateFolder(const QString& folder) = 0;
    // "X.doc" is read as "X.docx".
    virtual void AppendTemplate(const QString& fileName) = 0;
    // The value's text (a text as it is, a number as its shortest decimal text) in place of
    // the placeholder; the count replaced.
    virtual int32_t ReplaceText(const QString& placeholder, const QVariant& value, int16_t flag) = 0;
    // The PNG picture at the placeholder; width and height in millimetres.
    virtual int32_t ReplaceImage(const QString& placeholder, const QString& picturePath, double width,
                                 double height) = 0;
    virtual void FillTable(const std::vector<const WordTableRow*>& rows, int32_t columnCount, int32_t rowCount,
                           int32_t& firstRow, int32_t flag) = 0;
    virtual void SetRowBorder(int32_t row, int32_t border, int32_t width) = 0;
    virtual void SetTableBorder(int32_t border, int32_t width) = 0;
    WordTable CurrentTable() { return WordTable(*this); }
    WordApplication WordApp() { return WordApplication(*this); }
    virtual void NewPage() = 0;
    virtual void FinishPart() = 0;
    virtual void Finalize(int32_t value) = 0;
    virtual void PageNumbers(int32_t alignment, int32_t firstPage) = 0;
    virtual void PageSetup(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t header,
                           int32_t footer, int32_t paperWidth, int32_t paperHeight) = 0;
    virtual void Finish() = 0;

    // The frame's side: the name the saved file starts with; why Status is 3 or 4 (a
    // message text naming the folder); marking the output failed when a page writer fails
    // outside the builder, so that Finish saves nothing.
    virtual void SetDocumentName(const QString& name) = 0;
    virtual QString StatusText() const = 0;
    virtual void Fail(const QString& reason) = 0;

    // The current table's rows and the insertion point (through WordTable and WordApplication).
    virtual int32_t CurrentTableRowCount() = 0;
    virtual void DeleteCurrentTableRow(int32_t row) = 0;
    virtual void MoveToEnd(int32_t unit) = 0;
};

// The text that ReplaceText writes for a value.
QString valueText(const QVariant& value);

class WordBuilder final : public Builder {
public:
    WordBuilder();
    ~WordBuilder() override;

    // Seams: the folder Start checks (default: the program folder's "TelvorAuto/"), the
    // output folder (default: the user's documents folder), what opens a saved document when
    // the user asks for it (default: the program's opener, outputs::setOpener; false when
    // nothing opened it) and what runs between steps so the wait window's Cancel is heard
    // (default: the event loop).
    void setDefaultTemplateFolder(const QString& folder) { defaultTemplateFolder_ = folder; }
    void setOutputFolder(const QString& folder) { outputFolder_ = folder; }
    void setOpener(std::function<bool(const QString& path)> opener) { opener_ = std::move(opener); }
    void setYield(std::function<void()> yield) { yield_ = std::move(yield); }
    // Runs once a document is saved, before the notice that says where it went: the caller
    // closes its wait window there, so that the notice does not stand in front of it.
    void setBeforeNotice(std::function<void()> beforeNotice) { beforeNotice_ = std::move(beforeNotice); }
    const std::function<void()>& beforeNotice() const { return beforeNotice_; }
    // The feedback of the outputs (null: none): once its cancel is requested the output that
    // runs stops as Status 2 does, at the next step, and writes nothing. It must outlive the
    // builder's use.
    void setFeedback(const outputs::Feedback* feedback) { feedback_ = feedback; }
    // The file the last Finish saved (empty when it saved none).
    const QString& savedFile() const { return savedFile_; }

    void Start() override;
    int32_t Status() const override;
    void SetStatus(int32_t value) override;
    void TemplateFolder(const QString& folder) override;
    void AppendTemplate(const QString& fileName) override;
    int32_t ReplaceText(const QString& placeholder, const QVariant& value, int16_t flag) override;
    int32_t ReplaceImage(const QString& placeholder, const QString& picturePath, double width,
                         double height) override;
    void FillTable(const std::vector<const WordTableRow*>& rows, int32_t columnCount, int32_t rowCount,
                   int32_t& firstRow, int32_t flag) override;
    void SetRowBorder(int32_t row, int32_t border, int32_t width) override;
    void SetTableBorder(int32_t border, int32_t width) override;
    void NewPage() override;
    void FinishPart() override;
    void Finalize(int32_t value) override;
    void PageNumbers(int32_t alignment, int32_t firstPage) override;
    void PageSetup(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t header, int32_t footer,
                   int32_t paperWidth, int32_t paperHeight) override;
    void Finish() override;
    void SetDocumentName(const QString& name) override { documentName_ = name; }
    QString StatusText() const override { return statusText_; }
    void Fail(const QString& reason) override;
    int32_t CurrentTableRowCount() override;
    void DeleteCurrentTableRow(int32_t row) override;
    void MoveToEnd(int32_t) override {}

private:
    bool writing() const;
    void step();
    template <class F>
    auto guarded(const char* operation, F&& f) -> decltype(f());
    QString outputFolder() const;
    QString uniquePath(const QString& folder) const;

    QString defaultTemplateFolder_;
    QString outputFolder_;
    std::function<bool(const QString&)> opener_;
    std::function<void()> beforeNotice_;
    std::function<void()> yield_;
    const outputs::Feedback* feedback_ = nullptr;

    bool open_ = false;
    int32_t status_ = 0;
    QString statusText_;
    QString templateFolder_;
    QString documentName_;
    bool failed_ = false;
    std::unique_ptr<WordDocument> doc_;
    // The templates read for the document being written, by path: a template appended once
    // a page is read and checked once.
    std::map<QString, std::unique_ptr<WordTemplate>> templates_;
    QString savedFile_;
};

} // namespace word
