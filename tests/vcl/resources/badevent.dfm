object TestForm: TTestForm
  object Panel: TPanel
    object Button: TBitBtn
      OnClick = NoSuchHandler
    end
  end
end
