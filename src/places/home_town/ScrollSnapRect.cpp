/*
 * Turns a scroll view into pages that snap into place. Start counts the content's children, and
 * SetPagePositions lays them out and stores, for each page, the content position that brings it
 * into view; paging means moving the content to one of those entries. Button taps and the end of a
 * drag both go through LerpToPage, which sets the target and current page, and Update slides the
 * content there. The page icons follow the nearest page during the slide, while the box colliders
 * follow the target page at once.
 */
#include "places/home_town/ScrollSnapRect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "interaction/DragAndDropTarvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/SoundManager.h"

namespace pw {

RectTransform* ScrollSnapRect::container() const { return _container.get(); }

// The inner max keeps the upper bound from falling below the lower one when there are no pages,
// which std::clamp does not allow; the result is then 0.
int ScrollSnapRect::clampPage(int i) const { return std::clamp(i, 0, std::max(_pageCount - 1, 0)); }

void ScrollSnapRect::Start() {
    _scrollRectComponent = GetComponent<ScrollRect>();
    _scrollRectRect = dynamic_cast<RectTransform*>(transform());
    ScrollRect* scroll = _scrollRectComponent.get();
    if (!scroll || !_scrollRectRect || !scroll->content) {
        Log::error("ScrollSnapRect on \"" + name() + "\": needs a scroll view with a content rect on its own "
                   "UI object; no paging");
        return;
    }
    _container = scroll->content;
    _pageCount = container()->transform()->childCount();

    if (scroll->horizontal && !scroll->vertical) {
        _horizontal = true;
    } else if (!scroll->horizontal && scroll->vertical) {
        _horizontal = false;
    } else {
        Log::warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }

    _lerp = false;
    // Leaving here keeps _pagePositions empty, so a later drag gets as far as LerpToPage and stops
    // there.
    if (_pageCount == 0) {
        Log::warning("ScrollSnapRect on \"" + name() + "\": its content has no pages; no paging");
        return;
    }
    // One valid page for the position, the indicator and the colliders alike.
    const int first = clampPage(startingPage);
    if (first != startingPage)
        Log::warning("ScrollSnapRect on \"" + name() + "\": startingPage " + std::to_string(startingPage) +
                     " is not a page of " + std::to_string(_pageCount) + "; starting on page " +
                     std::to_string(first));

    // The order matters: SetPage needs the stored positions, and InitPageSelection decides whether
    // there are icons for SetPageSelection to mark. SetPage jumps instead of sliding, so opening
    // the view plays no click.
    SetPagePositions();
    SetPage(first);
    InitPageSelection();
    if (_showPageSelection) SetPageSelection(first);
    EnableBoxCollider(first);

    // The listeners hold a handle instead of this, so a tap after the component is gone does
    // nothing.
    const Handle<ScrollSnapRect> self(this);
    if (GameObject* next = nextButton.get()) {
        if (auto* b = next->GetComponent<Button>())
            b->onClick.AddListener([self] {
                if (ScrollSnapRect* s = self.get()) s->NextScreen();
            });
    }
    if (GameObject* prev = prevButton.get()) {
        if (auto* b = prev->GetComponent<Button>())
            b->onClick.AddListener([self] {
                if (ScrollSnapRect* s = self.get()) s->PreviousScreen();
            });
    }
}

// Whole numbers throughout, as the layouts were tuned: sizes truncate, halves divide as integers.
void ScrollSnapRect::SetPagePositions() {
    RectTransform* content = container();
    RectTransform* view = _scrollRectRect.get();
    if (!content || !view) return;
    const Rect r = view->rect();
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    if (_horizontal) {
        const int w = static_cast<int>(r.width);
        width = w * _pageCount;
        offsetX = w / 2;
        // One page length also caps a fast swipe, so OnEndDrag sends longer drags to the nearest
        // page.
        _fastSwipeThresholdMaxLimit = w;
    } else {
        const int h = static_cast<int>(r.height);
        height = h * _pageCount;
        offsetY = h / 2;
        _fastSwipeThresholdMaxLimit = h;
    }
    content->setSizeDelta({static_cast<float>(width), static_cast<float>(height)});
    content->setAnchoredPosition({static_cast<float>(width / 2), static_cast<float>(height / 2)});

    _pagePositions.clear();
    const int step = _fastSwipeThresholdMaxLimit;
    for (int i = 0; i < _pageCount; ++i) {
        // With a view 800 wide and 3 pages, width is 2400 and the pages land at x = -800, 0 and
        // 800. Vertical pages take the opposite sign, so page 0 is at the top: 600, 0 and -600 for
        // a height of 600.
        Vec2 p{};
        if (_horizontal)
            p = {static_cast<float>(i * step + offsetX - width / 2), 0.0f};
        else
            p = {0.0f, -static_cast<float>(i * step + offsetY - height / 2)};
        if (auto* page = dynamic_cast<RectTransform*>(content->GetChild(i))) page->setAnchoredPosition(p);
        // Stored negated because the content moves against the page: to show the page at x = -800,
        // the content goes to x = 800.
        _pagePositions.push_back(-p);
    }
}

void ScrollSnapRect::SetPage(int aPageIndex) {
    RectTransform* content = container();
    if (!content || _pagePositions.empty()) return;
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    content->setAnchoredPosition(_pagePositions[aPageIndex]);
    _currentPage = aPageIndex;
}

void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (!container() || _pagePositions.empty()) return;
    // With 3 pages, a step on from page 2 asks for 3 and gets 2 again, so the content slides back
    // to the last page.
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    _lerpTo = _pagePositions[aPageIndex];
    // Current from now on, not on arrival, so a second tap during the slide counts from the target
    // page.
    _currentPage = aPageIndex;
    _lerp = true;
    EnableBoxCollider(aPageIndex);
    playClick();
}

// The click goes through the drag controller's sound reference; a scene without one still pages.
void ScrollSnapRect::playClick() {
    auto* drag = FindObjectOfType<DragAndDropTarvo>();
    AudioSource* src = drag ? drag->dropSound.get() : nullptr;
    if (!src) {
        if (!warnedClick_)
            Log::warning("ScrollSnapRect on \"" + name() + "\": no drag-and-drop controller with a dropSound in the "
                         "scene; pages change without the click");
        warnedClick_ = true;
        return;
    }
    SoundManager* sm = src->GetComponent<SoundManager>();
    if (!sm) sm = SoundManager::Instance.get();
    if (sm) sm->playClick();
}

void ScrollSnapRect::Update() {
    if (!_lerp) return;
    RectTransform* content = container();
    if (!content) {
        _lerp = false;
        return;
    }
    // A share of the remaining distance, so the slide slows as it nears the page: at rate 10, a
    // frame of 0.02 s covers 20 % of what is left. The cap at 1 stops a long frame from
    // overshooting.
    const float t = std::min(decelerationRate * Time::deltaTime(), 1.0f);
    const Vec2 pos = Vec2::Lerp(content->anchoredPosition(), _lerpTo, t);
    content->setAnchoredPosition(pos);
    // 0.25 is a squared distance, so within half a unit the content jumps to the exact spot; the
    // shrinking steps alone might never reach it.
    if ((pos - _lerpTo).sqrMagnitude() < 0.25f) {
        content->setAnchoredPosition(_lerpTo);
        _lerp = false;
        // Leftover scroll speed would carry the content off the page again.
        if (ScrollRect* s = _scrollRectComponent.get()) s->setVelocity({0, 0});
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

int ScrollSnapRect::GetNearestPage() const {
    RectTransform* content = container();
    if (!content) return _currentPage;
    const Vec2 cur = content->anchoredPosition();
    // Starts from the current page, which is also the answer while there are no positions; on a
    // tie the lower index wins because the test is strict.
    int nearest = _currentPage;
    float best = FLT_MAX;
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        const float d = (cur - _pagePositions[i]).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect::OnBeginDrag(const PointerEventData&) {
    // Ends a running slide so that Update does not pull the content against the finger.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(const PointerEventData&) {
    RectTransform* content = container();
    if (!content) return;
    if (!_dragging) {
        // The first move of the drag records where and when it began; OnEndDrag measures from
        // there.
        _dragging = true;
        _timeStamp = Time::unscaledTime();
        _startPosition = content->anchoredPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag(const PointerEventData&) {
    RectTransform* content = container();
    if (!content) return;
    const Vec2 cur = content->anchoredPosition();
    // Positive means onward in both directions. Dragged left from x = 800 to 650, d is 150;
    // vertical content moves up for the next page, hence the changed sign.
    const float d = _horizontal ? _startPosition.x - cur.x : -(_startPosition.y - cur.y);
    const bool fast = Time::unscaledTime() - _timeStamp < fastSwipeThresholdTime &&
                      std::fabs(d) > static_cast<float>(fastSwipeThresholdDistance) &&
                      std::fabs(d) < static_cast<float>(_fastSwipeThresholdMaxLimit);
    if (fast) {
        DisableColliders();
        // Goes by swipe direction even when the content has moved less than half a page, where the
        // nearest page would still be the old one.
        LerpToPage(d > 0 ? _currentPage + 1 : _currentPage - 1);
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

void ScrollSnapRect::InitPageSelection() {
    _showPageSelection = unselectedPage != nullptr && selectedPage != nullptr;
    if (!_showPageSelection) return;
    GameObject* icons = pageSelectionIcons.get();
    if (!icons || icons->transform()->childCount() != _pageCount) {
        Log::warning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    // -1 means no icon is marked yet, so the first SetPageSelection has none to reset.
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    const auto& kids = icons->transform()->children();
    for (size_t i = 0; i < kids.size(); ++i) {
        Image* img = kids[i]->gameObject()->GetComponent<Image>();
        if (!img)
            Log::warning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
        // Stored even when null, so that an icon's index stays equal to its page number.
        _pageSelectionImages.emplace_back(img);
    }
}

void ScrollSnapRect::SetPageSelection(int aPageIndex) {
    // Update and OnDrag call this repeatedly; without the early return the sprites would be set
    // again each time.
    if (aPageIndex == _previousPageSelectionIndex) return;
    auto icon = [this](int i) -> Image* {
        if (i < 0 || i >= static_cast<int>(_pageSelectionImages.size())) return nullptr;
        return _pageSelectionImages[i].get();
    };
    // An icon without an image was reported when the row was set up; it is left out.
    if (_previousPageSelectionIndex >= 0 && unselectedPage) {
        if (Image* img = icon(_previousPageSelectionIndex)) {
            img->sprite = unselectedPage;
            img->SetNativeSize();
        }
    }
    if (selectedPage) {
        if (Image* img = icon(aPageIndex)) {
            img->sprite = selectedPage;
            img->SetNativeSize();
        }
    }
    _previousPageSelectionIndex = aPageIndex;
}

void ScrollSnapRect::NextScreen() {
    DisableColliders();
    LerpToPage(_currentPage + 1);
}

void ScrollSnapRect::PreviousScreen() {
    DisableColliders();
    LerpToPage(_currentPage - 1);
}

void ScrollSnapRect::switchPageColliders(int page, bool on) {
    RectTransform* content = container();
    if (!content || page < 0 || page >= content->transform()->childCount()) return;
    Transform* p = content->GetChild(page);
    // Looks at the page's first two children at most; colliders deeper down or on later children
    // are left as they are.
    const int n = std::min(p->childCount(), 2);
    for (int c = 0; c < n; ++c) {
        GameObject* child = p->GetChild(c)->gameObject();
        if (auto* box = child->GetComponent<BoxCollider2D>()) {
            box->setEnabled(on);
        } else if (!warnedCollider_) {
            warnedCollider_ = true;
            Log::warning("ScrollSnapRect on \"" + name() + "\": page child \"" + child->name +
                         "\" has no 2D box collider to switch");
        }
    }
}

void ScrollSnapRect::DisableColliders() {
    RectTransform* content = container();
    if (!content) return;
    for (int i = 0; i < content->transform()->childCount(); ++i) switchPageColliders(i, false);
}

void ScrollSnapRect::EnableBoxCollider(int activeIndex) {
    // All off first, so that the switched colliders are on for one page at most. They come on
    // before the slide ends, since LerpToPage calls this as it sets the target.
    DisableColliders();
    switchPageColliders(activeIndex, true);
}

PW_REGISTER(ScrollSnapRect) { ScrollSnapRect::reflect(t); }

void ScrollSnapRect::reflect(TypeBuilder<ScrollSnapRect>& t) {
    using S = ScrollSnapRect;
    // When the content has pages, Start sets _pageCount and _currentPage anew, from the child
    // count and the clamped startingPage, whatever these two fields held before.
    t.field("startingPage", &S::startingPage)
        .field("fastSwipeThresholdTime", &S::fastSwipeThresholdTime)
        .field("fastSwipeThresholdDistance", &S::fastSwipeThresholdDistance)
        .field("decelerationRate", &S::decelerationRate)
        .field("prevButton", &S::prevButton)
        .field("nextButton", &S::nextButton)
        .field("unselectedPage", &S::unselectedPage)
        .field("selectedPage", &S::selectedPage)
        .field("pageSelectionIcons", &S::pageSelectionIcons)
        .state("_fastSwipeThresholdMaxLimit", &S::_fastSwipeThresholdMaxLimit)
        .state("_scrollRectComponent", &S::_scrollRectComponent)
        .state("_scrollRectRect", &S::_scrollRectRect)
        .state("_container", &S::_container)
        .state("_horizontal", &S::_horizontal)
        .field("_pageCount", &S::_pageCount)
        .field("_currentPage", &S::_currentPage)
        .state("_lerp", &S::_lerp)
        .state("_lerpTo", &S::_lerpTo)
        .state("_pagePositions", &S::_pagePositions)
        .state("_dragging", &S::_dragging)
        .state("_timeStamp", &S::_timeStamp)
        .state("_startPosition", &S::_startPosition)
        .state("_showPageSelection", &S::_showPageSelection)
        .state("_previousPageSelectionIndex", &S::_previousPageSelectionIndex)
        .state("_pageSelectionImages", &S::_pageSelectionImages)
        .method("SetPagePositions", &S::SetPagePositions)
        .method("SetPage", &S::SetPage)
        .method("LerpToPage", &S::LerpToPage)
        .method("InitPageSelection", &S::InitPageSelection)
        .method("SetPageSelection", &S::SetPageSelection)
        .method("NextScreen", &S::NextScreen)
        .method("PreviousScreen", &S::PreviousScreen)
        .method("EnableBoxCollider", &S::EnableBoxCollider)
        .method("DisableColliders", &S::DisableColliders);
}

}  // namespace pw
