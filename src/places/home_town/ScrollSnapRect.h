#pragma once
// A scroll view cut into whole pages (the content's children, page 0 first) that always comes
// to rest on one page. Swipes and the next/previous buttons glide to a page; only the shown
// page's first two children keep their box colliders, so items on hidden pages cannot be touched.
// The wardrobes read `_currentPage`.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/EventSystem.h"

namespace pw {

class Image;
class RectTransform;
class ScrollRect;
template <class T> class TypeBuilder;

class ScrollSnapRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10.0f;
    Handle<GameObject> prevButton;
    Handle<GameObject> nextButton;
    const Sprite* unselectedPage = nullptr;
    const Sprite* selectedPage = nullptr;
    Handle<GameObject> pageSelectionIcons;

    int _pageCount = 0;
    // Changes when a glide starts, so readers see the target page at once.
    int _currentPage = 0;

    void Start() override;
    void Update() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void SetPagePositions();
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    int GetNearestPage() const;
    void EnableBoxCollider(int activeIndex);
    void DisableColliders();

    bool gliding() const { return _lerp; }
    Vec2 glideTarget() const { return _lerpTo; }
    const std::vector<Vec2>& pagePositions() const { return _pagePositions; }
    int fastSwipeMaxLimit() const { return _fastSwipeThresholdMaxLimit; }
    bool horizontalPaging() const { return _horizontal; }
    bool showsPageSelection() const { return _showPageSelection; }

    static void reflect(TypeBuilder<ScrollSnapRect>& t);

private:
    RectTransform* container() const;
    int clampPage(int i) const;
    void switchPageColliders(int page, bool on);
    void playClick();

    int _fastSwipeThresholdMaxLimit = 0;
    Handle<ScrollRect> _scrollRectComponent;
    Handle<RectTransform> _scrollRectRect;
    Handle<RectTransform> _container;
    bool _horizontal = true;
    bool _lerp = false;
    Vec2 _lerpTo{};
    std::vector<Vec2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0;
    Vec2 _startPosition{};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<Handle<Image>> _pageSelectionImages;

    bool warnedCollider_ = false;
    bool warnedClick_ = false;
};

}  // namespace pw
